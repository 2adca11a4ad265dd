/*
 * Writes the result tree as nested chunks with their sizes in front, and reads such bytes back
 * with checks. Writing goes from the inside out: the children of a group are encoded into a buffer
 * first, because the parent's headers need their total size. Reading goes from the outside in,
 * with ReadNode calling itself for children and passing down the end of the enclosing chunk as the
 * limit. Reader position, node counter and error text are shared through ReadState.
 * EncodeNodeRecord and ReadRecord must keep the same field order.
 */
#include "results/tree_stream.h"

#include <QFile>
#include <QString>
#include <bit>

namespace tf {
namespace {

constexpr uint32_t kNodeChunk = 1;
constexpr uint32_t kBaseChunk = 2;
constexpr uint32_t kCaptionChunk = 3;
constexpr uint32_t kUserChunk = 4;
// The fixed part before the child chunks: 4 + 4 + 2 + 1 + 1 + 1 + 4 bytes. The older form has a
// one-byte state and no reserved field, which makes 12.
constexpr uint32_t kBaseBodyV2 = 17;
constexpr uint32_t kBaseBodyV1 = 12;
constexpr uint32_t kChunkHeader = 8;
constexpr uint16_t kHeaderUnits[6] = {0x2045, 0x0056, 0x0054, kTreeStreamVersion, 0x0020, 0x2046};

void PutU8(std::string& out, uint8_t v) { out += static_cast<char>(v); }
void PutU16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
// Low byte first on any machine: 273 is written as 11 01 00 00 in hexadecimal.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutChunkHeader(std::string& out, uint32_t type, size_t size) {
    PutU32(out, type);
    PutU32(out, static_cast<uint32_t>(size));
}

// The text of the main column: the checksum on the top level, the file name below it.
std::string CaptionBytes(const TreeNode& node, int level) {
    // The name is held as file system bytes, so it goes through Qt's file name decoding before it
    // is written as UTF-16.
    const QString text = level == 0 ? QString::fromStdString(node.Data.Checksum)
                                    : QFile::decodeName(QByteArray::fromStdString(node.Data.Name));
    std::string out;
    out.reserve(static_cast<size_t>(text.size()) * 2);
    for (const QChar c : text)
        PutU16(out, c.unicode());
    return out;
}

// Writes exactly kBaseBodyV2 bytes, a size PutNode has already put into the headers; a field added
// here must change that constant and ReadNode as well.
void PutBaseBody(std::string& out, const TreeNode& node, uint32_t childCount) {
    PutU32(out, childCount);
    PutU32(out, node.NodeHeight);
    // Every node is initialised before it is written.
    PutU16(out, static_cast<uint16_t>((node.States | NodeInitialized) & kSavedStateMask));
    PutU8(out, node.Align);
    PutU8(out, node.CheckState);
    PutU8(out, node.CheckType);
    // The reserved field, which ReadNode skips.
    PutU32(out, 0);
}

// The chunk of one node; Children is the already encoded chunks of its children.
void PutNode(std::string& out, const TreeNode& node, int level, uint32_t childCount, std::string_view children) {
    const std::string record = EncodeNodeRecord(node.Data);
    const std::string caption = CaptionBytes(node, level);
    const size_t baseSize = kBaseBodyV2 + children.size();
    // A chunk's size leaves out its own header but counts the headers inside it. A file "a.txt"
    // without checksum has a record of 29 bytes and a caption of 10, so the size is 8 + 17 + 8 +
    // 29 + 8 + 10 = 80 and the chunk takes 88 bytes.
    size_t size = kChunkHeader + baseSize + kChunkHeader + record.size();
    if (!caption.empty())
        size += kChunkHeader + caption.size();
    PutChunkHeader(out, kNodeChunk, size);
    PutChunkHeader(out, kBaseChunk, baseSize);
    PutBaseBody(out, node, childCount);
    out.append(children);
    PutChunkHeader(out, kUserChunk, record.size());
    out += record;
    if (!caption.empty()) {
        PutChunkHeader(out, kCaptionChunk, caption.size());
        out += caption;
    }
}

// Counts nodes for both directions and calls the progress function at 100, 200 and so on. Without
// a function the run goes on. It keeps a reference, so the function must outlive the counter.
class Counter {
public:
    explicit Counter(const NodeProgress& progress) : progress_(progress) {}
    bool Step() {
        ++count_;
        return count_ % 100 != 0 || !progress_ || progress_(count_);
    }

private:
    const NodeProgress& progress_;
    int32_t count_ = 0;
};

// Reads little-endian numbers from a span of the file; every read stays below Limit.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    size_t Pos() const { return pos_; }
    void Seek(size_t pos) { pos_ = pos; }
    size_t Size() const { return bytes_.size(); }
    // Subtracts instead of adding, so that a huge length from the file cannot wrap around. At
    // position 10 with limit 16, 6 bytes pass and 7 fail.
    bool Has(size_t n, size_t limit) const { return pos_ <= limit && limit - pos_ >= n; }
    // Does no check of its own: Has must have passed for the same width. The cast to unsigned char
    // keeps bytes from 0x80 up from spreading their sign into the higher bits.
    uint64_t Take(int width) {
        uint64_t v = 0;
        for (int i = 0; i < width; ++i)
            v |= static_cast<uint64_t>(static_cast<unsigned char>(bytes_[pos_ + static_cast<size_t>(i)])) << (8 * i);
        pos_ += static_cast<size_t>(width);
        return v;
    }
    // Moves on by N even where fewer bytes are left, so this too needs Has first.
    std::string TakeBytes(size_t n) {
        std::string s(bytes_.substr(pos_, n));
        pos_ += n;
        return s;
    }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

// Refers to objects of the running ReadTreeStream call and must not outlive it.
struct ReadState {
    Reader& In;
    uint16_t Version;
    Counter& Count;
    std::string& Error;
};

// Returns false so that a caller can store the reason and leave in one statement.
bool Fail(ReadState& s, const char* message) {
    s.Error = message;
    return false;
}

// Both lengths come from the file and are checked before their bytes are taken. On failure the
// record may be partly filled. Bytes after the date are no error, since ReadNode moves to the
// chunk's end.
bool ReadRecord(ReadState& s, size_t limit, Datei& record) {
    Reader& in = s.In;
    if (!in.Has(4, limit))
        return Fail(s, tree_stream_error::kRecordPastEnd);
    const uint32_t nameLength = static_cast<uint32_t>(in.Take(4));
    if (!in.Has(nameLength, limit))
        return Fail(s, tree_stream_error::kRecordPastEnd);
    record.Name = in.TakeBytes(nameLength);
    // Covers the folder index, the size and the checksum length in one check.
    if (!in.Has(4 + 8 + 4, limit))
        return Fail(s, tree_stream_error::kRecordPastEnd);
    record.FolderIndex = static_cast<int32_t>(static_cast<uint32_t>(in.Take(4)));
    record.Size = static_cast<int64_t>(in.Take(8));
    const uint32_t checksumLength = static_cast<uint32_t>(in.Take(4));
    if (!in.Has(checksumLength, limit))
        return Fail(s, tree_stream_error::kRecordPastEnd);
    record.Checksum = in.TakeBytes(checksumLength);
    if (!in.Has(4, limit))
        return Fail(s, tree_stream_error::kRecordPastEnd);
    record.Date = std::bit_cast<float>(static_cast<uint32_t>(in.Take(4)));
    return true;
}

// One node chunk at the reader's position, inside [.., Limit). Level 0 takes children; level 1 may not have any.
bool ReadNode(ReadState& s, size_t limit, int level, TreeNode& node, std::vector<TreeNode>* children) {
    Reader& in = s.In;
    if (!in.Has(kChunkHeader, limit))
        return Fail(s, tree_stream_error::kChunkPastEnd);
    const uint32_t type = static_cast<uint32_t>(in.Take(4));
    const uint32_t size = static_cast<uint32_t>(in.Take(4));
    if (type != kNodeChunk)
        return Fail(s, tree_stream_error::kAnchorMissing);
    // From here nodeEnd lies within Limit, so the parts need checking against nodeEnd alone.
    if (!in.Has(size, limit))
        return Fail(s, tree_stream_error::kChunkPastEnd);
    const size_t nodeEnd = in.Pos() + size;
    bool haveBase = false, haveRecord = false;
    // The parts may come in any order. As each part is checked against nodeEnd and the reader then
    // moves to its end, the loop stops exactly at nodeEnd.
    while (in.Pos() < nodeEnd) {
        if (!in.Has(kChunkHeader, nodeEnd))
            return Fail(s, tree_stream_error::kChunkPastEnd);
        const uint32_t chunkType = static_cast<uint32_t>(in.Take(4));
        const uint32_t chunkSize = static_cast<uint32_t>(in.Take(4));
        if (!in.Has(chunkSize, nodeEnd))
            return Fail(s, tree_stream_error::kChunkPastEnd);
        const size_t chunkEnd = in.Pos() + chunkSize;
        switch (chunkType) {
        case kBaseChunk: {
            if (haveBase)
                return Fail(s, tree_stream_error::kPartTwice);
            haveBase = true;
            const uint32_t body = s.Version >= 2 ? kBaseBodyV2 : kBaseBodyV1;
            if (!in.Has(body, chunkEnd))
                return Fail(s, tree_stream_error::kChunkPastEnd);
            const uint32_t childCount = static_cast<uint32_t>(in.Take(4));
            node.NodeHeight = static_cast<uint32_t>(in.Take(4));
            node.States = static_cast<uint16_t>(in.Take(s.Version >= 2 ? 2 : 1));
            node.Align = static_cast<uint8_t>(in.Take(1));
            node.CheckState = static_cast<uint8_t>(in.Take(1));
            node.CheckType = static_cast<uint8_t>(in.Take(1));
            if (s.Version >= 2)
                in.Take(4);  // reserved
            // A file is read with no place for children, so a count above zero is refused here,
            // which also bounds the recursion at two levels.
            if (childCount > 0 && !children)
                return Fail(s, tree_stream_error::kTooDeep);
            // The count is not used to reserve memory. One that is too high fails when the next
            // child finds no header left in the chunk.
            for (uint32_t i = 0; i < childCount; ++i) {
                TreeNode child;
                if (!ReadNode(s, chunkEnd, level + 1, child, nullptr))
                    return false;
                children->push_back(std::move(child));
            }
            // The children must fill the chunk to its last byte; a count that is too low shows up
            // here.
            if (in.Pos() != chunkEnd)
                return Fail(s, tree_stream_error::kDataAfterEnd);
            break;
        }
        case kUserChunk:
            // An empty user chunk does not count as a record, so a node with nothing else fails
            // below as incomplete.
            if (chunkSize > 0) {
                if (haveRecord)
                    return Fail(s, tree_stream_error::kPartTwice);
                haveRecord = true;
                if (!ReadRecord(s, chunkEnd, node.Data))
                    return false;
                // Checked for files alone; a top-level node may carry a negative size.
                if (level == 1 && node.Data.Size < 0)
                    return Fail(s, tree_stream_error::kNegativeSize);
            }
            break;
        default:
            break;  // the caption (the text comes from the record) and chunks of other kinds
        }
        // Skips captions and unknown chunks whole, and what is left of a user chunk after its
        // record.
        in.Seek(chunkEnd);
    }
    if (!haveBase || !haveRecord)
        return Fail(s, tree_stream_error::kPartMissing);
    // Counted after its children, in the same order as WriteTreeStream counts.
    if (!s.Count.Step())
        return Fail(s, tree_stream_error::kStopped);
    return true;
}

}  // namespace

std::string EncodeNodeRecord(const Datei& record) {
    std::string out;
    out.reserve(28 + record.Name.size() + record.Checksum.size());
    PutU32(out, static_cast<uint32_t>(record.Name.size()));
    out += record.Name;
    PutU32(out, static_cast<uint32_t>(record.FolderIndex));
    PutU64(out, static_cast<uint64_t>(record.Size));
    PutU32(out, static_cast<uint32_t>(record.Checksum.size()));
    out += record.Checksum;
    // A single keeps 24 significant bits, so a day number near 45000 is stored in steps of 1/256
    // day, about 5.6 minutes.
    PutU32(out, std::bit_cast<uint32_t>(static_cast<float>(record.Date)));
    return out;
}

// On false the sink may already hold earlier pieces, so the caller must not take its output for a
// whole tree.
bool WriteTreeStream(const ResultTree& tree, const ByteSink& sink, const NodeProgress& progress) {
    std::string out;
    for (const uint16_t unit : kHeaderUnits)
        PutU16(out, unit);
    PutU32(out, static_cast<uint32_t>(tree.GroupCount()));
    Counter counter(progress);
    std::string children;
    for (const auto& group : tree.Groups()) {
        children.clear();
        // Children are written inside their parent's base chunk, before its record.
        for (const auto& child : group.Children) {
            PutNode(children, child, 1, 0, {});
            if (!counter.Step())
                return false;
        }
        PutNode(out, group.Node, 0, static_cast<uint32_t>(group.Children.size()), children);
        if (!counter.Step())
            return false;
        // Passes the bytes on from 1 MiB up, between groups. A group is not split, so a piece can
        // be much larger.
        if (out.size() >= (1u << 20)) {
            if (!sink(out))
                return false;
            out.clear();
        }
    }
    // Nothing may be left if the last group has just been passed on; the sink is then not called
    // with an empty piece.
    return out.empty() || sink(out);
}

std::string TreeStreamBytes(const ResultTree& tree) {
    std::string bytes;
    // This sink does not refuse and there is no progress function, so the result needs no check.
    WriteTreeStream(tree, [&bytes](std::string_view piece) {
        bytes.append(piece);
        return true;
    });
    return bytes;
}

std::optional<std::vector<TreeGroup>> ReadTreeStream(std::string_view bytes, std::string& error,
                                                     const NodeProgress& progress) {
    Reader in(bytes);
    if (bytes.size() < 12) {
        error = tree_stream_error::kNotEnoughData;
        return std::nullopt;
    }
    uint16_t units[6];
    for (auto& u : units)
        u = static_cast<uint16_t>(in.Take(2));
    // Unit 3 is the version, tested below, and unit 4 is not compared.
    for (const int i : {0, 1, 2, 5}) {
        if (units[i] != kHeaderUnits[i]) {
            error = tree_stream_error::kWrongFormat;
            return std::nullopt;
        }
    }
    const uint16_t version = units[3];
    if (version > kTreeStreamVersion) {
        error = tree_stream_error::kUnknownVersion;
        return std::nullopt;
    }
    Counter counter(progress);
    ReadState state{in, version, counter, error};
    std::vector<TreeGroup> groups;
    // A group joins the result once it has been read whole. A failure returns nothing at all, so
    // the caller sees no partial tree.
    const auto readGroup = [&]() {
        TreeGroup group;
        if (!ReadNode(state, in.Size(), 0, group.Node, &group.Children))
            return false;
        groups.push_back(std::move(group));
        return true;
    };
    if (version >= 2) {
        if (!in.Has(4, in.Size())) {
            error = tree_stream_error::kNotEnoughData;
            return std::nullopt;
        }
        const uint32_t count = static_cast<uint32_t>(in.Take(4));
        for (uint32_t i = 0; i < count; ++i) {
            // Tested before reading, so that a file ending cleanly too early is reported as a
            // wrong count and not as a broken chunk.
            if (in.Pos() == in.Size()) {
                error = tree_stream_error::kCountMismatch;
                return std::nullopt;
            }
            if (!readGroup())
                return std::nullopt;
        }
        if (in.Pos() != in.Size()) {
            error = tree_stream_error::kTrailingData;
            return std::nullopt;
        }
    } else {
        // Below version 2 there is no count, so nodes are read until the bytes end. No nodes at
        // all gives an empty list, which differs from the failure value.
        while (in.Pos() < in.Size())
            if (!readGroup())
                return std::nullopt;
    }
    return groups;
}

}  // namespace tf
