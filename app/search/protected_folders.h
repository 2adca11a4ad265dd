#pragma once
#include <string>

#include "platform/mount_table.h"

namespace tf {

// The user's own trash folder: "$XDG_DATA_HOME/Trash/", by default "~/.local/share/Trash/".
std::string UserTrashFolder();

// True for a folder that a search must not enter: /proc/, /sys/, /dev/, /run/, a trash folder
// (".Trash" or ".Trash-<uid>" directly below a mount point, or the user's trash folder),
// "lost+found" directly below a mount point, and everything below these. Folder is the path as
// found on disk (not lower-cased: this platform tells letter cases apart), with trailing '/'.
bool IsProtectedFolder(const std::string& folder, const MountTable& mounts);
// The same with the user's trash folder given, for callers that read it once per search.
bool IsProtectedFolder(const std::string& folder, const MountTable& mounts, const std::string& userTrash);

}  // namespace tf
