/*
 * Computes CRC-32, MD5 and SHA-1 of files or memory, as binary keys or as hexadecimal text. For
 * MD5 and SHA-1 of a single file, a reader function streams the blocks into an OpenSSL context,
 * and the text forms are made from the resulting key. CRC-32 goes through the CRC service instead.
 * Many files can be hashed with MD5 side by side in lanes, driven by the callbacks of a feed. A
 * failure gives an empty optional, not a partial checksum.
 */
#include "app/search/checksum.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <openssl/evp.h>

#include "services/crc32.h"
#include "services/md5_lanes.h"

namespace tf {
namespace {

// Fetched once: an implicit fetch on every init costs more than hashing a small file. Never
// freed, since OpenSSL tears its providers down at exit on its own.
const EVP_MD* FetchedDigest(const char* name) {
    return EVP_MD_fetch(nullptr, name, nullptr);
}

// Read hands the whole file to a consumer, as FileReader::ReadWholeFile does.
using ReadFn = std::function<bool(const FileReader::Consumer& consume)>;

// Feeds the blocks to the digest as they are read, so the file need not fit in memory. Exceptions
// from the reader or from allocation also end as no key.
std::optional<ChecksumKey> DigestKey(const ReadFn& read, const EVP_MD* md) {
    if (!md)
        return std::nullopt;
    try {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1)
            return std::nullopt;
        // Remembers a failed update, since the consumer returns nothing to the reader. Later
        // blocks are then skipped and the key is refused below.
        bool hashed = true;
        const bool complete = read([&](const unsigned char* data, std::size_t size) {
            if (hashed && EVP_DigestUpdate(ctx.get(), data, size) != 1)
                hashed = false;
        });
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        // An incomplete read is tested first, so the digest of a mere prefix is never finished.
        if (!complete || !hashed || EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1)
            return std::nullopt;
        return ChecksumKey::Of(digest, length);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::string> Digest(const ReadFn& read, const EVP_MD* md) {
    const auto key = DigestKey(read, md);
    return key ? std::optional<std::string>(key->Text()) : std::nullopt;
}

// The returned function holds references to the name and the reader, so it must be used while both
// still exist. The callers here use it within the same expression.
ReadFn ReadPath(const std::string& fileName, FileReader& reader) {
    return [&](const FileReader::Consumer& consume) { return reader.ReadWholeFile(fileName, consume); };
}

ReadFn ReadFound(const FoundFile& file, FileReader& reader) {
    return [&](const FileReader::Consumer& consume) {
        return reader.ReadFoundFile(file, FileReader::kWholeFile, consume);
    };
}

// The static local makes the fetch happen once, even with several threads. A failed fetch is kept
// as null too, which DigestKey turns into no key.
const EVP_MD* Md5() {
    static const EVP_MD* const md = FetchedDigest("MD5");
    return md;
}

const EVP_MD* Sha1() {
    static const EVP_MD* const md = FetchedDigest("SHA1");
    return md;
}

// Building the text can throw, for instance when memory runs out; that also counts as no checksum.
std::optional<std::string> CrcText(std::optional<std::uint32_t> crc) {
    try {
        if (!crc)
            return std::nullopt;
        return Crc32Text(*crc);
    } catch (...) {
        return std::nullopt;
    }
}

// File is a path or a found file; overload resolution picks the matching single-method function
// for it.
template <typename File>
std::optional<std::string> Checksum(const File& file, ChecksumMethod method, FileReader& reader) {
    switch (method) {
    case ChecksumMethod::CRC32:
        return CRC32OfFile(file, reader);
    case ChecksumMethod::MD5:
        return MD5OfFile(file, reader);
    case ChecksumMethod::SHA1:
        return SHA1OfFile(file, reader);
    }
    // Reached for values outside the enumeration, such as -1 when no method is chosen.
    return std::nullopt;
}

}  // namespace

std::string DigestText(const unsigned char* digest, std::size_t size) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        // The high half goes first: the byte 0x3F gives "3" and then "F".
        text[2 * i] = kDigits[digest[i] >> 4];
        text[2 * i + 1] = kDigits[digest[i] & 0xF];
    }
    return text;
}

std::optional<std::string> CRC32OfFile(const std::string& fileName, FileReader& reader) {
    return CrcText(FileCrc32(fileName, reader));
}

std::optional<std::string> CRC32OfFile(const FoundFile& file, FileReader& reader) {
    return CrcText(FileCrc32(file, reader));
}

std::optional<std::string> MD5OfFile(const std::string& fileName, FileReader& reader) {
    return Digest(ReadPath(fileName, reader), Md5());
}

std::optional<std::string> MD5OfFile(const FoundFile& file, FileReader& reader) {
    return Digest(ReadFound(file, reader), Md5());
}

std::optional<std::string> SHA1OfFile(const std::string& fileName, FileReader& reader) {
    return Digest(ReadPath(fileName, reader), Sha1());
}

std::optional<std::string> SHA1OfFile(const FoundFile& file, FileReader& reader) {
    return Digest(ReadFound(file, reader), Sha1());
}

// Takes the binary result directly, without the detour through text that ChecksumOfFile makes.
std::optional<ChecksumKey> ChecksumKeyOfFile(const FoundFile& file, ChecksumMethod method, FileReader& reader) {
    switch (method) {
    case ChecksumMethod::CRC32: {
        const auto crc = FileCrc32(file, reader);
        return crc ? std::optional<ChecksumKey>(ChecksumKey::OfCrc32(*crc)) : std::nullopt;
    }
    case ChecksumMethod::MD5:
        return DigestKey(ReadFound(file, reader), Md5());
    case ChecksumMethod::SHA1:
        return DigestKey(ReadFound(file, reader), Sha1());
    }
    return std::nullopt;
}

std::optional<ChecksumKey> ChecksumKeyOfBytes(const unsigned char* data, std::size_t size, ChecksumMethod method) {
    switch (method) {
    case ChecksumMethod::CRC32:
        // CRC-32 starts with all bits set and inverts the final value; the update function is
        // given the running value, so both steps are done here.
        return ChecksumKey::OfCrc32(UpdateCrc32(0xFFFFFFFFu, data, static_cast<std::int64_t>(size)) ^ 0xFFFFFFFFu);
    case ChecksumMethod::MD5: {
        const Md5Digest digest = Md5Lanes::Of(data, size);
        return ChecksumKey::Of(digest.data(), digest.size());
    }
    case ChecksumMethod::SHA1: {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        // A digest that could not be fetched must be caught here, because this path does not go
        // through DigestKey.
        if (!Sha1() || EVP_Digest(data, size, digest, &length, Sha1(), nullptr) != 1)
            return std::nullopt;
        return ChecksumKey::Of(digest, length);
    }
    }
    return std::nullopt;
}

// Every item taken from Next gets one Done call: after a failed open, after a read error, or with
// its key. Items finish in the order their lanes run out, not in the order they were handed out.
// All callbacks run on the calling thread.
void Md5FilesInLanes(const Md5FileFeed& feed) {
    // Each lane reads its file in blocks into a buffer of its own; the lanes run the whole 64-byte
    // blocks they all have, and a lane whose file is used up finishes it and takes the next file.
    constexpr std::size_t kBuffer = 128 * 1024;
    // A lane is busy while it has a stream. The buffer is made for its first file and reused for
    // later ones.
    struct Lane {
        std::size_t item = 0;
        std::unique_ptr<FileStream> stream;
        std::unique_ptr<unsigned char[]> buffer;
        std::size_t pos = 0, end = 0;  // unhashed bytes: buffer[pos, end)
        std::uint64_t total = 0;
        bool atEnd = false;
    };
    Md5Lanes md5;
    const int width = md5.Width();
    Lane lanes[Md5Lanes::kMaxLanes];
    // It is as large as a lane's buffer, so an idle lane can be run over the same number of blocks
    // as a busy one, at most 2048, without leaving it.
    static const std::unique_ptr<unsigned char[]> idle(new unsigned char[kBuffer]());  // for lanes without a file
    bool more = true;  // Next may still give items
    for (;;) {
        int active = 0;
        for (int l = 0; l < width; ++l) {
            Lane& lane = lanes[l];
            // Repeats until the lane holds a whole block or no file is left. Files that fail to
            // open or are shorter than one block are thus dealt with here, and the lane moves
            // straight on to the next.
            for (;;) {
                if (!lane.stream) {
                    const auto item = more ? feed.Next() : std::nullopt;
                    if (!item) {
                        // Once Next has given nothing, it is not called again for this or another
                        // lane.
                        more = false;
                        break;
                    }
                    lane.item = *item;
                    lane.stream = feed.Open(*item);
                    if (!lane.stream) {
                        feed.Done(*item, std::nullopt);
                        continue;
                    }
                    if (!lane.buffer)
                        lane.buffer = std::make_unique<unsigned char[]>(kBuffer);
                    lane.pos = lane.end = 0;
                    lane.total = 0;
                    lane.atEnd = false;
                    md5.Start(l);
                }
                // At least one whole block, or the end of the file.
                bool failed = false;
                // Moves the fewer than 64 unhashed bytes to the front and fills up behind them.
                // With 10 bytes left, up to 131062 are read. A short read can still leave less
                // than a block, hence the loop.
                while (!lane.atEnd && lane.end - lane.pos < 64) {
                    const std::size_t left = lane.end - lane.pos;
                    std::memmove(lane.buffer.get(), lane.buffer.get() + lane.pos, left);
                    lane.pos = 0;
                    lane.end = left;
                    const long n = lane.stream->Read(lane.buffer.get() + left, kBuffer - left);
                    if (n < 0) {
                        failed = true;
                        break;
                    }
                    if (n == 0)
                        lane.atEnd = true;
                    lane.end += static_cast<std::size_t>(n);
                    lane.total += static_cast<std::uint64_t>(n);
                }
                // The lane's half-made hash is dropped; Start resets the lane when it takes
                // another file.
                if (failed) {
                    lane.stream.reset();
                    feed.Done(lane.item, std::nullopt);
                    continue;
                }
                // Less than a block can only remain here at the end of the file. Of 150 bytes, 128
                // went through Blocks and 22 arrive here, with 150 as the total that MD5 puts into
                // its padding. A length divisible by 64 arrives with 0 bytes and still needs this
                // step.
                if (lane.end - lane.pos < 64) {  // the last bytes of the file
                    const Md5Digest digest = md5.Finish(l, lane.buffer.get() + lane.pos, lane.end - lane.pos, lane.total);
                    lane.stream.reset();
                    feed.Done(lane.item, ChecksumKey::Of(digest.data(), digest.size()));
                    continue;
                }
                break;
            }
            if (lane.stream)
                ++active;
        }
        // A lane stays empty only after Next has run dry, so no busy lane means that all items are
        // done.
        if (active == 0)
            return;
        std::size_t blocks = SIZE_MAX;
        const unsigned char* data[Md5Lanes::kMaxLanes];
        for (int l = 0; l < width; ++l) {
            const Lane& lane = lanes[l];
            if (!lane.stream) {
                data[l] = idle.get();
                continue;
            }
            data[l] = lane.buffer.get() + lane.pos;
            // The lane with the least data sets the pace. With 131072 and 640 bytes waiting, that
            // is 2048 and 10 blocks, so both advance by 10. Each busy lane holds at least one
            // block, so the loop always makes progress.
            blocks = std::min(blocks, (lane.end - lane.pos) / 64);
        }
        // Idle lanes are run along over the zero buffer; their result is never asked for.
        md5.Blocks(data, blocks);
        for (int l = 0; l < width; ++l)
            if (lanes[l].stream)
                lanes[l].pos += blocks * 64;
    }
}

std::optional<std::string> ChecksumOfFile(const std::string& fileName, ChecksumMethod method, FileReader& reader) {
    return Checksum(fileName, method, reader);
}

std::optional<std::string> ChecksumOfFile(const FoundFile& file, ChecksumMethod method, FileReader& reader) {
    return Checksum(file, method, reader);
}

}  // namespace tf
