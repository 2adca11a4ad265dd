#pragma once
#include <string>
#include <string_view>

namespace tf {

// The system folders are the folders of the running system that are never searched and never
// touched: /proc/, /sys/, /dev/ and /run/. They take the place of the single Windows folder.

// True when Folder (a path as found on disk) lies in one of them.
bool InSystemFolder(std::string_view folder);
// The system folders joined by blanks, for a text that names them.
std::string SystemFoldersText();

}  // namespace tf
