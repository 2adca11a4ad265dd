#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace tf {

// Device and inode: what makes a file the same file under any of its names.
struct FileId {
    dev_t Dev = 0;
    ino_t Ino = 0;
    bool operator==(const FileId&) const = default;
};

// A folder held open, shared by the files found in it, so that they are opened relative to it
// whatever the length of their path.
class OpenFolder {
public:
    explicit OpenFolder(int fd) : fd_(fd) {}  // takes ownership
    ~OpenFolder();
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

// A file as the walk found it: where it lies, the open folder that holds it when the walk still has
// one, and what it was, so that whatever is opened later can be checked to be that very file.
struct FoundFile {
    std::string Folder;  // with trailing '/'
    std::string Name;
    std::shared_ptr<const OpenFolder> Dir;  // none: Folder is opened again
    FileId Id;

    std::string Path() const { return Folder + Name; }
    // The file at Path (split at its last '/'), reached through its folder's path.
    static FoundFile At(std::string_view path, FileId id);
};

// Opens File for reading: by name in its open folder, or else in its folder opened by path (piece by
// piece where the path is longer than the system takes at once). A link in the file's place is never
// followed, and what is opened must be a regular file with File's device and inode: a file swapped
// since the walk is not read. -1 otherwise; St receives the status of what was opened.
int OpenFoundFile(const FoundFile& file, struct stat& st);

// Opens a folder by a path of any length (O_PATH): as one call when the system takes the path whole,
// else as a chain of relative opens. -1 when that fails.
int OpenFolderPath(std::string_view folder);

}  // namespace tf
