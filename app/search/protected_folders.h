#pragma once
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tf {

// The mount points of the system, each with a trailing '/'.
class MountTable {
public:
    MountTable() = default;
    explicit MountTable(const std::vector<std::string>& mountPoints);

    // The mount points named in the text of a mounts file (second field, octal escapes decoded).
    static MountTable Parse(std::string_view mountsText);
    // The table of /proc/self/mounts; "/" alone when it cannot be read.
    static MountTable ReadSystem();

    bool IsMountPoint(std::string_view folder) const;
    const std::vector<std::string>& MountPoints() const { return points_; }

private:
    void Add(std::string point);

    std::vector<std::string> points_;
    std::unordered_set<std::string> set_;
};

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
