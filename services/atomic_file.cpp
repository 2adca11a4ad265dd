/*
 * Replaces a file in one step, so that a reader finds the old or the new content. AtomicFile
 * writes to a temporary file beside the target; the calls must come in the order Write, Finish,
 * Commit, and a failed step makes the later ones fail. Without a successful Commit the destructor
 * removes the temporary file.
 */
#include "services/atomic_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tf {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

// The mode a file written in Target's place gets: the old file's, else 0666 less the umask.
unsigned NewFileMode(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    // The mask can be read only by setting it, so it is put back at once. With 022 the new mode is
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}

// Where a write to FileName goes: the target of a symbolic link, so that the link stays a link.
std::string WriteTarget(const std::string& fileName) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(fileName, ec))
        return fileName;
    const auto target = std::filesystem::canonical(fileName, ec);
    // A link that cannot be resolved falls back to its own name.
    return ec ? fileName : target.string();
}

}  // namespace

AtomicFile::AtomicFile(const std::string& fileName)
    : target_(WriteTarget(fileName)), temp_(target_ + ".tmp-XXXXXX"), mode_(NewFileMode(target_)) {
    // Fills in the X characters of temp_ itself, so the later rename and unlink use the real name.
    fd_ = ::mkstemp(temp_.data());
    created_ = fd_ >= 0;
    ok_ = created_;
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0)
        ::close(fd_);
    if (created_ && !committed_)
        ::unlink(temp_.c_str());
}

bool AtomicFile::Write(std::string_view bytes) {
    ok_ = ok_ && fd_ >= 0 && WriteAll(fd_, bytes);
    return ok_;
}

bool AtomicFile::Finish() {
    if (!ok_ || fd_ < 0)
        return ok_ = false;
    // The content is synced before Commit gives it the target's name.
    ok_ = ::fsync(fd_) == 0;
    ::fchmod(fd_, static_cast<mode_t>(mode_));
    // The close comes first in the expression so that it also runs after a failed sync.
    ok_ = ::close(fd_) == 0 && ok_;
    fd_ = -1;
    return ok_;
}

bool AtomicFile::Commit() {
    committed_ = ok_ && fd_ < 0 && ::rename(temp_.c_str(), target_.c_str()) == 0;
    return committed_;
}

bool WriteFileAtomically(const std::string& fileName, const std::string& content) {
    AtomicFile file(fileName);
    return file.Write(content) && file.Finish() && file.Commit();
}

}  // namespace tf
