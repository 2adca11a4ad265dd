/*
 * Splits paths into found files and opens such files again by descriptor. Opening takes the first
 * way that fits: relative to the folder still held open, else by the whole path, else through a
 * folder reached in pieces. Whichever way was taken, the status of the new descriptor decides
 * whether it is the recorded file.
 */
#include "platform/found_file.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace tf {
namespace {

// O_NONBLOCK only keeps the open of a fifo put in a file's place from waiting for a writer.
constexpr int kFileFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
// O_PATH needs no read permission on the folder itself, and its descriptor still serves as the
// base of openat.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
// The longest path one call takes, without its terminating zero.
constexpr size_t kMaxPathPiece = PATH_MAX - 1;

}  // namespace

OpenFolder::~OpenFolder() {
    if (fd_ >= 0)
        ::close(fd_);
}

// "/a/b.txt" gives Folder "/a/" and Name "b.txt"; without a slash Folder stays empty. Dir stays
// null.
FoundFile FoundFile::At(std::string_view path, FileId id) {
    const size_t slash = path.rfind('/');
    FoundFile file;
    if (slash == std::string_view::npos) {
        file.Name = std::string(path);
    } else {
        file.Folder = std::string(path.substr(0, slash + 1));
        file.Name = std::string(path.substr(slash + 1));
    }
    file.Id = id;
    return file;
}

int OpenFolderPath(std::string_view folder) {
    if (folder.empty()) {
        errno = ENOENT;
        return -1;
    }
    int dir = AT_FDCWD;
    size_t pos = 0;
    while (pos < folder.size()) {
        // As many whole names as one call takes; only the first piece may start at the root.
        size_t end = pos;
        while (end < folder.size()) {
            size_t next = folder.find('/', end);
            next = next == std::string_view::npos ? folder.size() : next + 1;
            // A single name over the limit is still taken, so that the loop moves on and openat
            // reports the error.
            if (next - pos > kMaxPathPiece && end > pos)
                break;
            end = next;
        }
        const std::string piece(folder.substr(pos, end - pos));
        const int fd = ::openat(dir, piece.c_str(), kFolderFlags);
        // Closing the previous folder may overwrite errno, so the result of openat is kept first.
        const int saved = errno;
        if (dir != AT_FDCWD)
            ::close(dir);
        if (fd < 0) {
            errno = saved;
            return -1;
        }
        dir = fd;
        pos = end;
        // A piece that began with a slash would make openat ignore dir and start at the root.
        while (pos < folder.size() && folder[pos] == '/')
            ++pos;
    }
    return dir;
}

int OpenFoundFile(const FoundFile& file, struct stat& st) {
    int fd = -1;
    if (file.Dir) {
        fd = ::openat(file.Dir->Fd(), file.Name.c_str(), kFileFlags);
    } else if (file.Folder.size() + file.Name.size() <= kMaxPathPiece) {
        fd = ::open(file.Path().c_str(), kFileFlags);
    } else {
        const int dir = OpenFolderPath(file.Folder);
        if (dir < 0)
            return -1;
        fd = ::openat(dir, file.Name.c_str(), kFileFlags);
        ::close(dir);
    }
    if (fd < 0)
        return -1;
    // The check is made on the descriptor, not the path, so the file cannot be exchanged between
    // check and reading.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != file.Id.Dev || st.st_ino != file.Id.Ino) {
        ::close(fd);
        errno = ESTALE;
        return -1;
    }
    return fd;
}

}  // namespace tf
