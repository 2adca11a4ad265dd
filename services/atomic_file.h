#pragma once
#include <string>

namespace tf {

// An existing folder, and an existing regular file (links followed); an empty path is neither.
bool IsFolder(const std::string& path);
bool IsFile(const std::string& path);

// Writes Content to a temporary file beside FileName and renames it into place,
// so that a reader never sees half a file. False when anything failed; the old file then stays.
bool WriteFileAtomically(const std::string& fileName, const std::string& content);

// The mode a file written in Target's place gets: the old file's, else 0666 less the umask.
unsigned NewFileMode(const std::string& target);
// Where a write to FileName goes: the target of a symbolic link, so that the link stays a link.
std::string WriteTarget(const std::string& fileName);

}  // namespace tf
