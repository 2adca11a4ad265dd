#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tf {

// The folders of the running system that are never searched and never touched, each with a
// trailing "/"; they take the place of the single Windows folder.
const std::vector<std::string>& GetSystemFolders();
// True when Folder (a path as found on disk) lies in one of them.
bool InSystemFolder(std::string_view folder);
// The folders joined by blanks, as the environment report names them.
std::string SystemFoldersText();

}  // namespace tf
