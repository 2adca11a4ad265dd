#pragma once
#include <string>

namespace tf {

// Full path of the program the desktop opens the file with (its MIME type, the default application
// from xdg-mime, that entry's Exec program); empty when the file is missing or anything fails.
std::string GetAssociatedProgram(const std::string& fileName);

}  // namespace tf
