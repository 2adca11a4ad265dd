#pragma once
#include <cstddef>
#include <string>

namespace tf::test {

// A chain of folders below Root whose path is longer than the system takes in one call (4096 bytes),
// made with relative mkdirat, with its deepest folder held open to put files into.
class DeepFolder {
public:
    explicit DeepFolder(const std::string& root, std::size_t minLength = 5000);
    ~DeepFolder();
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    // The deepest folder, with trailing "/".
    const std::string& Path() const { return path_; }
    // Writes a file into the deepest folder and gives its full path.
    std::string Write(const std::string& name, const std::string& content) const;

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace tf::test
