#pragma once
#include <cstdint>
#include <string>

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
