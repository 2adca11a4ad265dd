/*
 * Checks the binary form of the saved result tree in both directions, writing and reading. Small
 * helpers assemble the expected bytes from integers up to nested node chunks, so the writer is
 * compared with a layout it had no part in producing. The golden tests build the same content as a
 * tree and as bytes, then read the bytes and write them again. The other tests alter or vary such
 * bytes to pin the error for each kind of damage, the leniency of the reader, the loss of date
 * precision, and the progress calls that can stop a run.
 */
#include "results/tree_stream.h"

#include <bit>
#include <gtest/gtest.h>

namespace tf {
namespace {

namespace err = tree_stream_error;

// The saved layout spelled out piece by piece, independent of the writer.
std::string U8(uint8_t v) { return std::string(1, static_cast<char>(v)); }
// Low byte first. U32 and U64 build on this, so integers come out little-endian on any host:
// U16(0x2045) is the bytes 45 20.
std::string U16(uint16_t v) { return U8(v & 0xFF) + U8(v >> 8); }
std::string U32(uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }
std::string U64(uint64_t v) { return U32(static_cast<uint32_t>(v)) + U32(static_cast<uint32_t>(v >> 32)); }
std::string F32(float v) { return U32(std::bit_cast<uint32_t>(v)); }
// The length counts the body only, not the 8 bytes of type and length before it: Chunk(5, "abc")
// is 11 bytes long and stores 3.
std::string Chunk(uint32_t type, const std::string& body) { return U32(type) + U32(static_cast<uint32_t>(body.size())) + body; }
// Right for ASCII only, where each character is one 16-bit unit; "a.txt" becomes 10 bytes.
std::string Utf16(const std::string& ascii) {
    std::string out;
    for (char c : ascii)
        out += U16(static_cast<unsigned char>(c));
    return out;
}
// Six 16-bit units, 12 bytes. The root count follows at offset 12, so in a version 2 file the
// first node chunk starts at offset 16.
std::string Header(uint16_t version = 2) {
    return U16(0x2045) + U16('V') + U16('T') + U16(version) + U16(' ') + U16(0x2046);
}

// Describes one node for Node() below. The defaults give a well-formed file node, and the later
// fields exist to bend the layout in a single place per test.
struct NodeSpec {
    std::string name, checksum = "1A2B3C4D";
    int32_t folder = 0;
    int64_t size = 0;
    float date = 0;
    uint16_t states = 0x0081;
    uint8_t checkState = 0, checkType = 0;
    uint32_t childCount = ~0u;  // ~0: the number of children given
    std::string afterRecord;    // bytes after the record inside the user chunk
    std::string extraChunks;    // further chunks inside the node
    bool withRecord = true;
    std::string baseExtra;  // bytes after the children inside the base chunk
    bool v1 = false;        // the base body of version 1
};

// Strings carry a byte count and no terminator. The folder is stored as a slot number, not a path.
// For "a.txt" with an 8-character checksum this is 4+5+4+8+4+8+4 = 37 bytes.
std::string Record(const NodeSpec& n) {
    return U32(static_cast<uint32_t>(n.name.size())) + n.name + U32(static_cast<uint32_t>(n.folder)) +
           U64(static_cast<uint64_t>(n.size)) + U32(static_cast<uint32_t>(n.checksum.size())) + n.checksum + F32(n.date);
}

// Wraps a node as chunk 1 around a base chunk 2, a record chunk 4 and a caption chunk 3. The
// children sit inside the base chunk, behind its fixed fields, so its length grows with the whole
// subtree.
std::string Node(const NodeSpec& n, const std::vector<std::string>& children = {}) {
    std::string childBytes;
    for (const auto& c : children)
        childBytes += c;
    const uint32_t count = n.childCount == ~0u ? static_cast<uint32_t>(children.size()) : n.childCount;
    // The fixed fields take 17 bytes in version 2. Version 1 has one byte of states instead of two
    // and lacks the last four bytes, which makes 12.
    const std::string base = n.v1 ? U32(count) + U32(18) + U8(static_cast<uint8_t>(n.states)) + U8(50) +
                                         U8(n.checkState) + U8(n.checkType)
                                   : U32(count) + U32(18) + U16(n.states) + U8(50) + U8(n.checkState) +
                                         U8(n.checkType) + U32(0);
    std::string body = Chunk(2, base + childBytes + n.baseExtra);
    if (n.withRecord)
        body += Chunk(4, Record(n) + n.afterRecord);
    // A group has no name, so its caption is the checksum.
    const std::string caption = n.name.empty() ? n.checksum : n.name;
    body += Chunk(3, Utf16(caption)) + n.extraChunks;
    return Chunk(1, body);
}

NodeSpec GroupSpec() {
    NodeSpec g;
    g.states = 0x00E1;  // initialised, expanded, has children, visible
    return g;
}
NodeSpec File1() {
    NodeSpec f;
    f.name = "a.txt";
    f.folder = 0;
    f.size = 5;
    // A value with a fraction of one half is exact in a single, so it survives saving unchanged;
    // the .25 in File2 does too.
    f.date = 38344.5f;
    f.checkType = 2;
    f.checkState = 2;
    return f;
}
NodeSpec File2() {
    NodeSpec f;
    f.name = "b.txt";
    f.folder = 1;
    f.size = 5;
    f.date = 38709.25f;
    f.states = 0x0089;  // a handled file: disabled, no check box, still checked
    f.checkState = 2;
    return f;
}
std::string Golden() { return Header() + U32(1) + Node(GroupSpec(), {Node(File1()), Node(File2())}); }

// The tree the golden file holds, built as the program builds it.
void FillGoldenTree(ResultTree& tree) {
    auto folders = std::make_shared<FolderTable>();
    // Slot 2 never gets a path. That leaves no trace in the expected bytes, since the folder table
    // is not part of the stream.
    folders->Reset(3);
    folders->SetSlot(0, "/data/");
    folders->SetSlot(1, "/data/sub/");
    TreeUpdateBlock block(tree);
    tree.Clear();
    tree.SetFolders(folders);
    Datei head;
    head.Checksum = "1A2B3C4D";
    const NodeRef group = tree.AddGroupNode(kNoNode, head);
    Datei a{"a.txt", 0, 5, "1A2B3C4D", 38344.5};
    Datei b{"b.txt", 1, 5, "1A2B3C4D", 38709.25};
    tree.SetCheckState(tree.AddFileNode(group, a), kChecked);
    const NodeRef second = tree.AddFileNode(group, b);
    tree.SetCheckState(second, kChecked);
    // The file is found by its full path, slot 1 plus name. Disabling must leave the check state
    // set before: the golden bytes want state 2 together with check type 0.
    tree.DisableFileNode("/data/sub/b.txt");
    tree.ExpandAll();
}

TEST(TreeStream, GoldenFileIsWrittenByteForByteAndReadBack) {
    const std::string golden = Golden();
    // Header 12 and count 4, then the group with its 8-byte head and 281-byte body: a base chunk
    // of 8+17 plus two files of 96 bytes each, a record chunk of 40 and a caption chunk of 24.
    ASSERT_EQ(golden.size(), 305u);
    // The group's node chunk: type 1, 281 bytes.
    EXPECT_EQ(golden.substr(16, 8), std::string("\x01\0\0\0\x19\x01\0\0", 8));

    ResultTree tree;
    FillGoldenTree(tree);
    EXPECT_EQ(TreeStreamBytes(tree), golden);

    std::string error;
    const auto groups = ReadTreeStream(golden, error);
    ASSERT_TRUE(groups) << error;
    ASSERT_EQ(groups->size(), 1u);
    const TreeGroup& g = (*groups)[0];
    EXPECT_EQ(g.Node.Data.Checksum, "1A2B3C4D");
    EXPECT_TRUE(g.Node.Expanded());
    ASSERT_EQ(g.Children.size(), 2u);
    const TreeNode& b = g.Children[1];
    EXPECT_EQ(b.Data.Name, "b.txt");
    EXPECT_EQ(b.Data.FolderIndex, 1);
    EXPECT_EQ(b.Data.Size, 5);
    EXPECT_EQ(b.Data.Checksum, "1A2B3C4D");
    EXPECT_DOUBLE_EQ(b.Data.Date, 38709.25);
    EXPECT_TRUE(b.Disabled());
    EXPECT_EQ(b.CheckType, kCheckTypeNone);
    EXPECT_EQ(b.CheckState, kChecked);
    EXPECT_EQ(g.Children[0].CheckType, kCheckTypeCheckBox);

    // What was read writes the same bytes again.
    ResultTree again;
    // The stream holds only slot numbers, so the folder table has to be handed over separately.
    again.Replace(*groups, tree.Folders());
    EXPECT_EQ(TreeStreamBytes(again), golden);
}

TEST(TreeStream, DateIsASingleInTheFileAndFullPrecisionInMemory) {
    auto folders = std::make_shared<FolderTable>();
    folders->RegisterFolder("/x/");
    ResultTree tree;
    tree.SetFolders(folders);
    const double date = 38344.716666666667;  // 23.12.2004 17:12:00
    tree.AddFileNode(tree.AddGroupNode(kNoNode, Datei{}), Datei{"f", 0, 1, "C", date});
    EXPECT_DOUBLE_EQ(tree.Node({0, 0})->Data.Date, date);
    const std::string bytes = TreeStreamBytes(tree);
    NodeSpec saved;
    saved.name = "f";
    saved.checksum = "C";
    saved.size = 1;
    // The cast picks the nearest single: 0.716666666667 × 256 is about 183.47, so 183/256 =
    // 0.71484375 is stored.
    saved.date = static_cast<float>(date);
    EXPECT_NE(bytes.find(Record(saved)), std::string::npos);
    std::string error;
    const auto groups = ReadTreeStream(bytes, error);
    ASSERT_TRUE(groups) << error;
    // The single's steps are 1/256 day here: the time read back is 17:09:22.5.
    EXPECT_DOUBLE_EQ((*groups)[0].Children[0].Data.Date, 38344.71484375);
}

TEST(TreeStream, AnEmptyTreeIsTheHeaderAndACountOfZero) {
    ResultTree tree;
    const std::string bytes = TreeStreamBytes(tree);
    EXPECT_EQ(bytes, Header() + U32(0));
    std::string error;
    const auto groups = ReadTreeStream(bytes, error);
    ASSERT_TRUE(groups) << error;
    // An empty list is a successful result, distinct from the false result of a refused file.
    EXPECT_TRUE(groups->empty());
}

// Takes a copy, so the caller's bytes stay intact, and changes the first match only. The new piece
// should be as long as the old one, or the chunk lengths around it no longer fit.
std::string Replaced(std::string bytes, const std::string& from, const std::string& to) {
    const size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos);
    return bytes.replace(at, from.size(), to);
}

TEST(TreeStream, DamagedOrForeignFilesAreRefused) {
    const std::string golden = Golden();
    const std::string group = Node(GroupSpec(), {Node(File1()), Node(File2())});
    NodeSpec negative = File1();
    negative.size = -5;
    NodeSpec noRecord = File1();
    noRecord.withRecord = false;
    NodeSpec twoBases = File1();
    // 17 bytes is the correct length of a version 2 base body, so the repetition is what gets
    // refused, not the size.
    twoBases.extraChunks = Chunk(2, std::string(17, '\0'));
    NodeSpec longBase = File1();
    longBase.baseExtra = "pad!";
    // Puts one file into a group, because the faults under test belong to the second level.
    const auto wrap = [](const std::string& file) { return Header() + U32(1) + Node(GroupSpec(), {file}); };
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // Each entry breaks one rule and names the exact error. Cutting the last byte leaves 280 of
    // the group's 281 bytes. For the child count, the group chunk starts at 16, its body at 24,
    // and the base chunk's head takes 8 more, so the count is at 32; raising it from 1 to 3 makes
    // the reader look for children beyond the data.
    const Case cases[] = {
        {"shorter than the header", golden.substr(0, 11), err::kNotEnoughData},
        {"foreign first unit", "X" + golden.substr(1), err::kWrongFormat},
        {"foreign last unit", golden.substr(0, 10) + "X" + golden.substr(11), err::kWrongFormat},
        {"later version", Header(3) + U32(1) + group, err::kUnknownVersion},
        {"no count", Header(), err::kNotEnoughData},
        {"count above the nodes", Header() + U32(2) + group, err::kCountMismatch},
        {"bytes after the last node", golden + "x", err::kTrailingData},
        {"cut inside the last node", golden.substr(0, golden.size() - 1), err::kChunkPastEnd},
        {"not a node chunk", Header() + U32(1) + Chunk(5, "abc"), err::kAnchorMissing},
        {"a file with a child", wrap(Node(File1(), {Node(File2())})), err::kTooDeep},
        {"a name longer than its chunk", Replaced(golden, U32(5) + "a.txt", U32(5000) + "a.txt"), err::kRecordPastEnd},
        {"a child count above the children", wrap(Node(File1())).replace(24 + 8, 4, U32(3)), err::kChunkPastEnd},
        {"a negative size", wrap(Node(negative)), err::kNegativeSize},
        {"no record", wrap(Node(noRecord)), err::kPartMissing},
        {"two base chunks", wrap(Node(twoBases)), err::kPartTwice},
        {"data after the children", wrap(Node(longBase)), err::kDataAfterEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(ReadTreeStream(c.bytes, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(TreeStream, ReadsWhatTheFormatAllowsBesideTheWritersOwnForm) {
    NodeSpec padded = File1();
    padded.afterRecord = "pad";                 // a record shorter than its chunk
    padded.extraChunks = Chunk(9, "unknown");   // a chunk of another kind
    NodeSpec v1Group = GroupSpec();
    v1Group.v1 = true;
    NodeSpec v1File = File1();
    v1File.v1 = true;
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Offset 8 is the space in the header, the one unit a reader may find changed. Version 1 has
    // no root count, so its two groups simply follow the header until the data ends.
    const Case cases[] = {
        {"padding and unknown chunks", Header() + U32(1) + Node(GroupSpec(), {Node(padded)})},
        {"unit 4 is not checked", Golden().replace(8, 2, U16('x'))},
        {"version 1: no count, short base body",
         Header(1) + Node(v1Group, {Node(v1File)}) + Node(v1Group, {Node(v1File)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto groups = ReadTreeStream(c.bytes, error);
        ASSERT_TRUE(groups) << error;
        // ASSERT rather than EXPECT, because the lines below index into both lists.
        ASSERT_FALSE(groups->empty());
        ASSERT_FALSE((*groups)[0].Children.empty());
        const TreeNode& file = (*groups)[0].Children[0];
        EXPECT_EQ(file.Data.Name, "a.txt");
        EXPECT_EQ(file.CheckState, kChecked);
        EXPECT_EQ(file.CheckType, kCheckTypeCheckBox);
    }
}

TEST(TreeStream, ProgressComesAtEveryHundredthNodeAndCanStop) {
    auto folders = std::make_shared<FolderTable>();
    folders->RegisterFolder("/x/");
    ResultTree tree;
    tree.SetFolders(folders);
    {
        // The inner braces end the update block before the nodes are counted and written.
        TreeUpdateBlock block(tree);
        for (int g = 0; g < 50; ++g) {
            const NodeRef group = tree.AddGroupNode(kNoNode, Datei{});
            for (int f = 0; f < 4; ++f)
                tree.AddFileNode(group, Datei{"f", 0, 1, "C", 0});
        }
    }
    // 50 groups and 200 files. Groups count as nodes too, so progress comes at 100 and 200, with
    // no closing call at 250.
    ASSERT_EQ(tree.NodeCount(), 250);
    std::vector<int32_t> calls;
    const auto record = [&calls](int32_t n) {
        calls.push_back(n);
        return true;
    };
    std::string bytes;
    ASSERT_TRUE(WriteTreeStream(tree, [&](std::string_view b) { bytes.append(b); return true; }, record));
    EXPECT_EQ(calls, (std::vector<int32_t>{100, 200}));
    calls.clear();
    std::string error;
    ASSERT_TRUE(ReadTreeStream(bytes, error, record));
    EXPECT_EQ(calls, (std::vector<int32_t>{100, 200}));

    // Returning false at the first call, at node 100, makes both directions fail; the reader also
    // reports its own error for being stopped.
    const auto stop = [](int32_t) { return false; };
    EXPECT_FALSE(WriteTreeStream(tree, [](std::string_view) { return true; }, stop));
    EXPECT_FALSE(ReadTreeStream(bytes, error, stop));
    EXPECT_EQ(error, err::kStopped);
}

}  // namespace
}  // namespace tf
