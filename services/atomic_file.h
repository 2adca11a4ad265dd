#pragma once
#include <string>

namespace tf {

// Writes Content to a temporary file beside FileName and renames it into place,
// so that a reader never sees half a file. False when anything failed; the old file then stays.
bool WriteFileAtomically(const std::string& fileName, const std::string& content);

// The whole file, or false when it could not be read to its end.
bool ReadWholeFileText(const std::string& fileName, std::string& content);

}  // namespace tf
