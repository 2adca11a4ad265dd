#pragma once
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/system_roots.h"

namespace tf {

// One line of a mounts file (the format of /proc/self/mounts), every field with its octal escapes
// (\040 for a blank, \134 for a backslash) decoded.
struct MountEntry {
    std::string Device;
    std::string MountPoint;  // with a trailing "/"
    std::string Type;        // empty when the line ends after the mount point
    std::string Options;
};

// The lines of a mounts file that name at least a device and a mount point, in file order.
std::vector<MountEntry> ParseMounts(std::string_view mountsText);
// The lines of <root>/proc/self/mounts; none when it cannot be read.
std::vector<MountEntry> ReadMounts(const SystemRoots& roots = {});

// The mount points of the system, each with a trailing '/'.
class MountTable {
public:
    MountTable() = default;
    explicit MountTable(const std::vector<std::string>& mountPoints);

    // The absolute mount points of <root>/proc/self/mounts, with "/" always in it.
    static MountTable ReadSystem(const SystemRoots& roots = {});

    bool IsMountPoint(std::string_view folder) const;
    const std::vector<std::string>& MountPoints() const { return points_; }

private:
    void Add(std::string point);

    std::vector<std::string> points_;
    std::unordered_set<std::string> set_;
};

}  // namespace tf
