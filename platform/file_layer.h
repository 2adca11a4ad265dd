#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace tf {

enum class FileType { Regular, SymLink, Folder, Other };

// What the system tells about one file (fstat or lstat).
struct FileStat {
    FileType Type = FileType::Other;
    uint64_t Device = 0;
    uint64_t Inode = 0;
    uint64_t Links = 0;
    int64_t Size = 0;
    int64_t MTimeSec = 0;
    int64_t MTimeNsec = 0;
    uint32_t Mode = 0;   // permission bits
    uint32_t Owner = 0;  // user id
};

enum class OpenMode {
    Inspect,    // a handle to look at and change the file, without reading or writing it
    ReadWrite,
};

// The file operations the file actions are built on, so that tests can put a layer in place that
// fails on chosen files. Paths are bytes as found on disk. Calls give 0 or an errno value.
class FileLayer {
public:
    virtual ~FileLayer() = default;

    // lstat: a symbolic link is described, not followed.
    virtual int LinkStat(const std::string& path, FileStat& st) = 0;
    // Opens Path without following a symbolic link in its last part and without blocking on a fifo.
    virtual int Open(const std::string& path, OpenMode mode, int& fd) = 0;
    // Opens the file behind an open handle anew, whatever its name is now.
    virtual int Reopen(int fd, OpenMode mode, int& newFd) = 0;
    virtual int Stat(int fd, FileStat& st) = 0;
    // Sets the permission bits of the file behind the handle.
    virtual int ChangeMode(int fd, uint32_t mode) = 0;
    // Writes all Size bytes at Offset, or fails.
    virtual int WriteAt(int fd, const void* data, size_t size, int64_t offset) = 0;
    // Puts what was written on the disk (fdatasync).
    virtual int Sync(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Unlink(const std::string& path) = 0;
    // Moves or renames a regular file without ever replacing an existing target; across file systems
    // a copy to an exclusively created target, synced, then the source deleted (MoveFileCopyAllowed).
    // False with the source untouched and no partial target on any failure.
    virtual bool Move(const std::string& from, const std::string& to) = 0;
};

// The system's calls. Holds no state.
class PosixFileLayer final : public FileLayer {
public:
    int LinkStat(const std::string& path, FileStat& st) override;
    int Open(const std::string& path, OpenMode mode, int& fd) override;
    int Reopen(int fd, OpenMode mode, int& newFd) override;
    int Stat(int fd, FileStat& st) override;
    int ChangeMode(int fd, uint32_t mode) override;
    int WriteAt(int fd, const void* data, size_t size, int64_t offset) override;
    int Sync(int fd) override;
    int Close(int fd) override;
    int Unlink(const std::string& path) override;
    bool Move(const std::string& from, const std::string& to) override;
};

FileLayer& SystemFileLayer();

}  // namespace tf
