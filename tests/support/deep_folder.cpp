/*
 * Gets past the path length limit by working relative to an open descriptor of the deepest folder
 * made so far. The constructor moves that descriptor down one level at a time, Write creates files
 * through it, and the destructor closes it.
 */
#include "deep_folder.h"

#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace tf::test {

DeepFolder::DeepFolder(const std::string& root, std::size_t minLength) : path_(root) {
    if (!path_.empty() && path_.back() != '/')
        path_ += '/';
    fd_ = ::open(path_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const std::string name(200, 'd');
    // A level adds 200 letters, its number and a slash: 202 characters up to level 9 and 203 from
    // level 10. Each single name thus stays within the usual 255-byte limit while the whole path
    // grows past minLength.
    for (int level = 0; fd_ >= 0 && path_.size() <= minLength; ++level) {
        const std::string part = name + std::to_string(level);
        if (::mkdirat(fd_, part.c_str(), 0755) != 0)
            break;
        const int next = ::openat(fd_, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(fd_);
        // A failed openat stores -1 here, which ends the loop and leads to the exception below.
        fd_ = next;
        path_ += part + "/";
    }
    if (fd_ < 0 || path_.size() <= minLength)
        throw std::runtime_error("cannot build the deep folder");
}

DeepFolder::~DeepFolder() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::string DeepFolder::Write(const std::string& name, const std::string& content) const {
    const int fd = ::openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // A write that takes only part of the content counts as a failure too.
    const bool written =
        fd >= 0 && ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    if (fd >= 0)
        ::close(fd);
    if (!written)
        throw std::runtime_error("cannot write into the deep folder");
    return path_ + name;
}

}  // namespace tf::test
