/*
 * Moves a regular file to a new name without overwriting an existing target. The automatic route
 * tries an exclusive rename; between file systems it copies and then deletes, and where that
 * rename is unsupported it makes a hard link and removes the old name, with the copy as its own
 * fallback. Each route lets the kernel refuse a taken name in the same step that creates it.
 */
#include "platform/move_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace tf {

// One write may take only a part: if 4 of 10 bytes go out, the next round sends the other 6. An
// interrupted call wrote nothing and is repeated.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

namespace {

bool CopyContents(int from, int to) {
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A short read is no end; only a count of zero is.
        if (n == 0)
            return true;
        if (!WriteAll(to, std::string_view(buffer.data(), static_cast<size_t>(n))))
            return false;
    }
}

// Syncing a file need not put its name on disk, so the folder is synced too, as far as it can be
// opened. "a" gives ".", "/a" gives "/" and "/b/a" gives "/b".
void SyncParentFolder(const std::string& fileName) {
    const size_t slash = fileName.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : fileName.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The target is created exclusively, so an existing file is never touched; the source goes only once
// the copy is complete and on disk. Any failure removes the partial target and keeps the source.
bool CopyThenDelete(const std::string& oldName, const std::string& newName) {
    const int src = ::open(oldName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (src < 0)
        return false;
    struct stat st{};
    // The name may lead to something else since the caller's lstat, so the type is checked again
    // on the open descriptor.
    if (::fstat(src, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(src);
        return false;
    }
    // Mode 0600 keeps the unfinished copy private until the source's mode is applied. A failure
    // here must not remove newName, which may be somebody else's file.
    const int dst = ::open(newName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (dst < 0) {
        ::close(src);
        return false;
    }
    bool ok = CopyContents(src, dst);
    if (ok) {
        // The owner is set before the mode because a change of owner can clear the set-user-ID and
        // set-group-ID bits.
        [[maybe_unused]] const int owned = ::fchown(dst, st.st_uid, st.st_gid);  // only root can keep the owner
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        // The times follow the last write, which would change them again, and fsync comes last to
        // cover contents and attributes.
        ok = ::fchmod(dst, st.st_mode & 07777) == 0 && ::futimens(dst, times) == 0 && ::fsync(dst) == 0;
    }
    // Some file systems report a failed write only on close, so this result counts too.
    if (::close(dst) != 0)
        ok = false;
    ::close(src);
    if (ok) {
        // The new name is synced before the old one goes, so that a crash between the steps does
        // not lose both.
        SyncParentFolder(newName);
        ok = ::unlink(oldName.c_str()) == 0;
    }
    if (!ok)
        ::unlink(newName.c_str());
    return ok;
}

bool IsUnsupported(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP; }

// For file systems without an exclusive rename: a hard link fails on an existing target.
bool LinkThenUnlink(const std::string& oldName, const std::string& newName) {
    if (::link(oldName.c_str(), newName.c_str()) != 0) {
        const int error = errno;
        // Across file systems, or where hard links do not exist, only a copy can move the file.
        if (error == EXDEV || error == EPERM || error == EMLINK || IsUnsupported(error))
            return CopyThenDelete(oldName, newName);
        return false;
    }
    // Until this call both names lead to the same inode. If the old name cannot be removed, the
    // new one is dropped again, which leaves things as they were.
    if (::unlink(oldName.c_str()) == 0)
        return true;
    ::unlink(newName.c_str());
    return false;
}

}  // namespace

bool MoveFileByRoute(const std::string& oldName, const std::string& newName, MoveRoute route) {
    // lstat looks at the name itself, so a symbolic link is refused even when it leads to a
    // regular file.
    struct stat st{};
    if (oldName.empty() || newName.empty() || ::lstat(oldName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    switch (route) {
    case MoveRoute::LinkThenUnlink:
        return LinkThenUnlink(oldName, newName);
    case MoveRoute::CopyThenDelete:
        return CopyThenDelete(oldName, newName);
    case MoveRoute::Automatic:
        break;
    }
    // RENAME_NOREPLACE makes the test for an existing target and the rename one atomic step.
    if (::syscall(SYS_renameat2, AT_FDCWD, oldName.c_str(), AT_FDCWD, newName.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    const int error = errno;
    if (error == EXDEV)
        return CopyThenDelete(oldName, newName);
    if (IsUnsupported(error))
        return LinkThenUnlink(oldName, newName);
    // Other errors, such as EEXIST for a taken name, end the move without trying another route.
    return false;
}

bool MoveFileCopyAllowed(const std::string& oldName, const std::string& newName) {
    return MoveFileByRoute(oldName, newName, MoveRoute::Automatic);
}

}  // namespace tf
