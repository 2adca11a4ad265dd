#pragma once
#include <string>

namespace tf {

// Full path of the program the desktop opens the file with (its MIME type, the default application
// from xdg-mime, that entry's Exec program); empty when the file is missing or anything fails.
std::string GetAssociatedProgram(const std::string& fileName);

// A file that opening would run rather than show: a program or a library, a script (the desktop's
// types of scripts are programs), a Windows program, or a desktop entry, which names a command.
bool IsProgramFile(const std::string& fileName);

}  // namespace tf
