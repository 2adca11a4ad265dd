#include "platform/file_layer.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/move_file.h"

namespace tf {

namespace {

int Error() { return errno != 0 ? errno : EIO; }

void Fill(const struct stat& s, FileStat& st) {
    st.Type = S_ISREG(s.st_mode)   ? FileType::Regular
              : S_ISLNK(s.st_mode) ? FileType::SymLink
              : S_ISDIR(s.st_mode) ? FileType::Folder
                                   : FileType::Other;
    st.Device = static_cast<uint64_t>(s.st_dev);
    st.Inode = static_cast<uint64_t>(s.st_ino);
    st.Links = static_cast<uint64_t>(s.st_nlink);
    st.Size = static_cast<int64_t>(s.st_size);
    st.MTimeSec = static_cast<int64_t>(s.st_mtim.tv_sec);
    st.MTimeNsec = static_cast<int64_t>(s.st_mtim.tv_nsec);
    st.Mode = static_cast<uint32_t>(s.st_mode & 07777);
    st.Owner = static_cast<uint32_t>(s.st_uid);
}

int Flags(OpenMode mode) {
    // An inspecting handle opens no fifo or device for reading or writing, so it has no side effects.
    return (mode == OpenMode::Inspect ? O_PATH : O_RDWR | O_NONBLOCK | O_NOCTTY) | O_CLOEXEC;
}

// The handle's own entry in /proc names its file whatever it is called now, even when renamed.
std::string HandlePath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace

int PosixFileLayer::LinkStat(const std::string& path, FileStat& st) {
    struct stat s {};
    if (path.empty())
        return ENOENT;
    if (::lstat(path.c_str(), &s) != 0)
        return Error();
    Fill(s, st);
    return 0;
}

int PosixFileLayer::Open(const std::string& path, OpenMode mode, int& fd) {
    fd = path.empty() ? -1 : ::open(path.c_str(), Flags(mode) | O_NOFOLLOW);
    return fd >= 0 ? 0 : path.empty() ? ENOENT : Error();
}

int PosixFileLayer::Reopen(int fd, OpenMode mode, int& newFd) {
    newFd = ::open(HandlePath(fd).c_str(), Flags(mode));
    return newFd >= 0 ? 0 : Error();
}

int PosixFileLayer::Stat(int fd, FileStat& st) {
    struct stat s {};
    if (::fstat(fd, &s) != 0)
        return Error();
    Fill(s, st);
    return 0;
}

int PosixFileLayer::ChangeMode(int fd, uint32_t mode) {
    // fchmod refuses a handle opened for inspection; its /proc entry leads to the same file.
    return ::chmod(HandlePath(fd).c_str(), static_cast<mode_t>(mode & 07777)) == 0 ? 0 : Error();
}

int PosixFileLayer::WriteAt(int fd, const void* data, size_t size, int64_t offset) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, p, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Error();
        }
        if (n == 0)
            return ENOSPC;
        p += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return 0;
}

// The data is what must reach the disk; fdatasync spares the write of times that change nothing.
int PosixFileLayer::Sync(int fd) { return ::fdatasync(fd) == 0 ? 0 : Error(); }

int PosixFileLayer::Close(int fd) { return ::close(fd) == 0 ? 0 : Error(); }

int PosixFileLayer::Unlink(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : Error(); }

bool PosixFileLayer::Move(const std::string& from, const std::string& to) { return MoveFileCopyAllowed(from, to); }

FileLayer& SystemFileLayer() {
    static PosixFileLayer layer;
    return layer;
}

}  // namespace tf
