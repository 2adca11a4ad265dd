#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "platform/found_file.h"

namespace tf {

// A file opened for reading in steps, so that one thread can read several files by turns.
class FileStream {
public:
    virtual ~FileStream() = default;
    // Up to Size bytes into Buffer: the count read, 0 at the end of the file, -1 on a read error
    // (after which the bytes read so far are no valid prefix of anything).
    virtual long Read(unsigned char* buffer, std::size_t size) = 0;
};

// Streams the bytes of one file, front to back, to a consumer. The search and its checksum routines
// read through it, so that tests can put a reader in place that fails where they want.
class FileReader {
public:
    // Called with each block in file order; Data is valid only during the call.
    using Consumer = std::function<void(const unsigned char* data, std::size_t size)>;
    static constexpr std::uint64_t kWholeFile = std::numeric_limits<std::uint64_t>::max();

    virtual ~FileReader() = default;

    // Hands the file's bytes to Consume until the end of the file or until MaxBytes were handed
    // over, whichever comes first. True only when that point was reached without any error; after
    // false the bytes handed over so far are no valid prefix of anything and must be dropped.
    // Exceptions of Consume pass through.
    virtual bool ReadFile(const std::string& path, std::uint64_t maxBytes, const Consumer& consume) = 0;

    // ReadFile for a file the walk found. The system reader opens it in its folder, never through a
    // link in its place, and reads it only while it is the file the walk saw; a reader that knows
    // only paths reads its path.
    virtual bool ReadFoundFile(const FoundFile& file, std::uint64_t maxBytes, const Consumer& consume) {
        return ReadFile(file.Path(), maxBytes, consume);
    }

    // The file the walk found, opened for reading in steps; nothing when it cannot be opened or is
    // no longer the file the walk saw. This one reads the whole file through ReadFoundFile first,
    // so that every reader serves it the same way.
    virtual std::unique_ptr<FileStream> OpenFoundFile(const FoundFile& file);

    // True when several threads may read through this reader at once.
    virtual bool ThreadSafe() const { return false; }

    bool ReadWholeFile(const std::string& path, const Consumer& consume) {
        return ReadFile(path, kWholeFile, consume);
    }
};

// The reader of the system: open, posix_fadvise (sequential) and read in large blocks.
// Takes regular files only, so that a pipe or device put in a file's place cannot stall a search.
class PosixFileReader final : public FileReader {
public:
    static constexpr std::size_t kBlockSize = 256 * 1024;

    bool ReadFile(const std::string& path, std::uint64_t maxBytes, const Consumer& consume) override;
    bool ReadFoundFile(const FoundFile& file, std::uint64_t maxBytes, const Consumer& consume) override;
    std::unique_ptr<FileStream> OpenFoundFile(const FoundFile& file) override;
    bool ThreadSafe() const override { return true; }
};

// One shared system reader, the default of every checksum routine. Holds no state, so it may be
// used from several threads at once.
FileReader& SystemFileReader();

// The whole regular file through the system reader, or false when it could not be read to its end
// (a fifo or a folder in its place gives false at once); Content is then left as it was.
bool ReadWholeFileText(const std::string& fileName, std::string& content);

}  // namespace tf
