/*
 * Builds lists of drives, mount points and volumes from the mount table, and finds the mount point
 * that holds a folder. The lists start from ReadMounts or ParseMounts and keep the table's order.
 * ListVolumes takes its drives from ListDrives, then reads the table again for network shares.
 * Device and sysfs paths go through SystemRoots, so a different root can be put under them, while
 * mount points are checked exactly as the table gives them. File system lookups report through
 * error codes, so a failed one drops an entry or leaves a label empty.
 */
#include "platform/drives.h"

#include "platform/folder_path.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <filesystem>
#include <system_error>

namespace tf {

namespace {

namespace fs = std::filesystem;

// The kernel's name of a mounted device ("sda1" for /dev/sda1 or a link to it), empty for no device file.
std::string BlockName(const std::string& device, const SystemRoots& roots) {
    if (!device.starts_with("/dev/"))
        return {};
    std::error_code ec;
    // Resolving links matters because sysfs knows only kernel names: a link under /dev/mapper can
    // lead to dm-0. If that fails, the last part of the given path is used, and the sysfs check in
    // ListDrives decides whether it counts.
    const fs::path resolved = fs::canonical(roots.At(device), ec);
    return ec ? fs::path(device).filename().string() : resolved.filename().string();
}

// The disk's "removable" flag; a partition has it on its parent disk.
bool Removable(const std::string& name, const SystemRoots& roots) {
    const std::string block = roots.At("sys/class/block/" + name);
    // The device's own folder serves as the root here, so the flag is read directly inside it.
    auto flag = ReadSystemFile(SystemRoots{block}, "removable");
    if (!flag) {
        std::error_code ec;
        // The entry in sys/class/block is a link. Only its resolved path, ending in sda/sda1 for
        // example, has the disk as its parent folder.
        const fs::path dir = fs::canonical(block, ec);
        if (!ec)
            flag = ReadSystemFile(SystemRoots{dir.parent_path().string()}, "removable");
    }
    // Only the first character is compared, so a line break after the digit does no harm. A flag
    // that cannot be read counts as not removable.
    return flag && !flag->empty() && flag->front() == '1';
}

}  // namespace

std::vector<Drive> ListDrives(const SystemRoots& roots) {
    std::vector<Drive> drives;
    for (const MountEntry& mount : ReadMounts(roots)) {
        if (mount.Type.empty())
            continue;
        const std::string& point = mount.MountPoint;
        const std::string& type = mount.Type;
        const std::string name = BlockName(mount.Device, roots);
        if (name.empty() || name.starts_with("loop") || name.starts_with("ram") || name.starts_with("zram"))
            continue;
        std::error_code ec;
        // The sysfs entry proves a block device; /dev/fuse, a character device, has none and drops
        // out. The mount point is touched only after that test passes.
        if (!fs::exists(roots.At("sys/class/block/" + name), ec) || !fs::is_directory(point, ec))
            continue;
        // When several mounts share a mount point, the first accepted one is kept.
        const bool seen = std::any_of(drives.begin(), drives.end(), [&](const Drive& d) { return d.Root == point; });
        if (seen)
            continue;
        DriveType kind = DriveType::Fixed;
        // Optical drives are tested first because they commonly report the removable flag as well
        // and would otherwise be listed as removable disks.
        if (type == "iso9660" || type == "udf" || name.starts_with("sr"))
            kind = DriveType::CdRom;
        else if (Removable(name, roots))
            kind = DriveType::Removable;
        drives.push_back(Drive{point, kind, mount.Device});
    }
    return drives;
}

namespace {

// The absolute mount points of Mounts, each once, in their order.
std::vector<std::string> AbsoluteMountPoints(const std::vector<MountEntry>& mounts) {
    std::vector<std::string> points;
    for (const MountEntry& mount : mounts)
        if (mount.MountPoint.front() == '/' && std::find(points.begin(), points.end(), mount.MountPoint) == points.end())
            points.push_back(mount.MountPoint);
    return points;
}

}  // namespace

std::vector<std::string> ParseMountPoints(std::string_view mountsText) {
    return AbsoluteMountPoints(ParseMounts(mountsText));
}

std::vector<std::string> ListMountPoints(const SystemRoots& roots) {
    std::vector<std::string> points = AbsoluteMountPoints(ReadMounts(roots));
    // With this fallback MountPointOf still finds a holder for any absolute folder.
    if (points.empty())
        points.push_back("/");
    return points;
}

std::string MountPointOf(const std::string& folder, const std::vector<std::string>& mountPoints) {
    const std::string path = AddBackslash(folder);
    std::string best;
    for (const std::string& raw : mountPoints) {
        const std::string point = AddBackslash(raw);
        // The longest match wins whatever the order of the list: for "/mnt/usb/x/" the best grows
        // from "/" to "/mnt/" to "/mnt/usb/", lengths 1, 5 and 9.
        if (!point.empty() && point.size() > best.size() && path.starts_with(point))
            best = point;
    }
    return best;
}

namespace {

bool IsNetworkType(const std::string& type) {
    static const char* const kTypes[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p",
                                         "fuse.sshfs", "fuse.davfs", "davfs", "glusterfs", "ceph"};
    // Names are compared whole, so "fuse.sshfs" matches but a plain "fuse" does not.
    return std::any_of(std::begin(kTypes), std::end(kTypes), [&](const char* t) { return type == t; });
}

// The names in /dev/disk/by-label escape bytes as "\xNN".
std::string DecodeLabel(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        // Both digits must lie inside the name and be hexadecimal, or stoi could throw.
        // "My\x20Disk" becomes "My Disk"; anything else is copied unchanged.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && std::isxdigit(static_cast<unsigned char>(name[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
            out += static_cast<char>(std::stoi(name.substr(i + 2, 2), nullptr, 16));
            // Together with the loop's own step this passes all four characters of the escape.
            i += 3;
            continue;
        }
        out += name[i];
    }
    return out;
}

std::string LabelOf(const std::string& device, const SystemRoots& roots) {
    std::error_code ec;
    // The entries in by-label are links to devices, so both sides are resolved before they are
    // compared.
    const fs::path target = fs::canonical(roots.At(device), ec);
    if (ec)
        return {};
    for (auto it = fs::directory_iterator(roots.At("dev/disk/by-label"), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        // A separate error code keeps one dangling link from ending the loop, which stops when ec
        // is set.
        std::error_code ec2;
        if (fs::canonical(it->path(), ec2) == target && !ec2)
            return DecodeLabel(it->path().filename().string());
    }
    return {};
}

}  // namespace

std::vector<Volume> ListVolumes(const SystemRoots& roots) {
    std::vector<Volume> volumes;
    for (const Drive& d : ListDrives(roots)) {
        const Volume::Kind kind = d.Type == DriveType::CdRom      ? Volume::Kind::CdRom
                                  : d.Type == DriveType::Removable ? Volume::Kind::Removable
                                                                   : Volume::Kind::Fixed;
        volumes.push_back(Volume{d.Root, kind, LabelOf(d.Device, roots), {}});
    }
    for (const MountEntry& mount : ReadMounts(roots)) {
        // A share is listed without touching it: a server that does not answer must not hang the list.
        const bool seen =
            std::any_of(volumes.begin(), volumes.end(), [&](const Volume& v) { return v.Root == mount.MountPoint; });
        // The seen test covers the drives added above and earlier shares, so a mount point is not
        // listed twice.
        if (IsNetworkType(mount.Type) && !seen)
            volumes.push_back(Volume{mount.MountPoint, Volume::Kind::Network, {}, mount.Device});
    }
    return volumes;
}

}  // namespace tf
