#pragma once
#include <array>
#include <compare>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <memory>
#include <vector>

#include "platform/found_file.h"

namespace tf {

// What the walk saw of a file, so that a file action can tell it is still the file the search found.
// A result loaded from disk has none (Known false): the saved form keeps no such data.
struct FileStamp {
    bool Known = false;
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t MTimeSec = 0;  // last write
    int64_t MTimeNsec = 0;

    // The identity a found file is checked against; none (0, 0) when not known.
    FileId Id() const { return Known ? FileId{static_cast<dev_t>(Device), static_cast<ino_t>(Inode)} : FileId{}; }
};

// One found file. Also the node data of the result tree, where a group node carries only the checksum.
struct Datei {
    std::string Name;         // file name without its folder, as found on disk
    int32_t FolderIndex = 0;  // into the folder table of the search that found it
    int64_t Size = 0;         // bytes; 0 marks an empty slot
    std::string Checksum;     // upper-case hex: 8 (CRC-32), 32 (MD5) or 40 (SHA-1) digits
    double Date = 0;          // local time as days since 1899-12-30, full precision
    // Set by the byte-by-byte pass: files of one checksum and size that differ from each other
    // get different numbers, so that they never share a group. 0 everywhere else.
    int32_t ConfirmedSet = 0;
    // The file as the walk saw it (device, inode, last write), so that a later pass reads that file
    // or none and a file action can tell the file is still the one found; not saved.
    FileStamp Stamp{};
};

// A checksum as its binary digest, most significant byte first: 4 bytes for CRC-32, 16 for MD5, 20
// for SHA-1. Keys of one length are ordered as their upper-case hexadecimal texts are, so that the
// grouping compares bytes instead of texts. Length 0: no checksum.
struct ChecksumKey {
    std::array<unsigned char, 20> Bytes{};
    std::uint8_t Length = 0;

    static ChecksumKey Of(const unsigned char* digest, std::size_t size) {
        ChecksumKey key;
        key.Length = static_cast<std::uint8_t>(size < key.Bytes.size() ? size : key.Bytes.size());
        std::memcpy(key.Bytes.data(), digest, key.Length);
        return key;
    }
    static ChecksumKey OfCrc32(std::uint32_t crc) {
        const unsigned char b[4] = {static_cast<unsigned char>(crc >> 24), static_cast<unsigned char>(crc >> 16),
                                    static_cast<unsigned char>(crc >> 8), static_cast<unsigned char>(crc)};
        return Of(b, 4);
    }
    // The text form of the result tree and the exports: two upper-case digits per byte.
    std::string Text() const;

    bool operator==(const ChecksumKey& o) const { return Length == o.Length && Bytes == o.Bytes; }
    std::strong_ordering operator<=>(const ChecksumKey& o) const {
        if (const int c = std::memcmp(Bytes.data(), o.Bytes.data(), Bytes.size()))
            return c < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
        return Length <=> o.Length;
    }
};

// One found file as the search passes keep it: its name lies in the search's name arena, its
// folder in the folder table, its checksum as a binary key. A plain value, moved by copying.
struct FileRecord {
    std::int64_t Size = 0;  // bytes; 0 marks an empty slot
    double Date = 0;        // local time as days since 1899-12-30, full precision
    FileId Id{};            // the file as the walk saw it
    std::int64_t MTimeSec = 0;  // its last write as the walk saw it, for the result's stamp
    std::uint64_t NameOffset = 0;
    std::int32_t FolderIndex = 0;
    std::int32_t ConfirmedSet = 0;  // as Datei::ConfirmedSet
    // 1 + the slot of a full checksum already taken from the same bytes as the head (files no
    // longer than the head); 0 when the full pass reads the file.
    std::uint32_t Early = 0;
    std::uint32_t MTimeNsec = 0;
    std::uint16_t NameLength = 0;
    ChecksumKey Key;
};

// The names of a search's records, one after the other in large blocks that never move, so that a
// record holds an offset instead of a string of its own.
class NameArena {
public:
    std::uint64_t Add(std::string_view name);
    std::string_view Get(std::uint64_t offset, std::size_t length) const {
        return {blocks_[offset >> kBlockBits].get() + (offset & (kBlockSize - 1)), length};
    }
    void Clear() {
        blocks_.clear();
        used_ = kBlockSize;
    }

private:
    static constexpr int kBlockBits = 20;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = kBlockSize;  // in the last block
};

// One folder of the folder table.
struct Verzeichnis {
    int32_t Index = 0;  // equal to its slot in the table
    std::string Path;   // full folder path with its trailing "/"
};

// What the pre-count found under one search path.
struct PathCount {
    int64_t Bytes = 0;
    int32_t Files = 0;
};

}  // namespace tf
