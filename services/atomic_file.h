#pragma once
#include <string>
#include <string_view>

#include "platform/move_file.h"

namespace tf {

// An existing folder, and an existing regular file (links followed); an empty path is neither.
bool IsFolder(const std::string& path);
bool IsFile(const std::string& path);


// A file written beside its final name and renamed into place only when it is complete, so that a
// reader never sees half a file. A symbolic link in the final name's place stays a link: the file
// it points to is replaced. The new file keeps the old one's mode (else 0666 less the umask).
// A file not committed leaves no trace; the old file then stays as it was.
class AtomicFile {
public:
    explicit AtomicFile(const std::string& fileName);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The file that Commit replaces: FileName, or the target of the link in its place.
    const std::string& Target() const { return target_; }
    bool Write(std::string_view bytes);
    // Flushes the file to the disk and closes it; after that only Commit may follow.
    bool Finish();
    // Renames the finished file into place.
    bool Commit();

private:
    std::string target_;
    std::string temp_;
    unsigned mode_ = 0;
    int fd_ = -1;
    bool created_ = false;
    bool ok_ = false;
    bool committed_ = false;
};

// Content through an AtomicFile. False when anything failed; the old file then stays.
bool WriteFileAtomically(const std::string& fileName, const std::string& content);

}  // namespace tf
