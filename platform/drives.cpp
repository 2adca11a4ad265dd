#include "platform/drives.h"

#include <algorithm>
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
    const fs::path resolved = fs::canonical(roots.At(device), ec);
    return ec ? fs::path(device).filename().string() : resolved.filename().string();
}

// The disk's "removable" flag; a partition has it on its parent disk.
bool Removable(const std::string& name, const SystemRoots& roots) {
    const std::string block = roots.At("sys/class/block/" + name);
    auto flag = ReadSystemFile(SystemRoots{block}, "removable");
    if (!flag) {
        std::error_code ec;
        const fs::path dir = fs::canonical(block, ec);
        if (!ec)
            flag = ReadSystemFile(SystemRoots{dir.parent_path().string()}, "removable");
    }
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
        if (!fs::exists(roots.At("sys/class/block/" + name), ec) || !fs::is_directory(point, ec))
            continue;
        const bool seen = std::any_of(drives.begin(), drives.end(), [&](const Drive& d) { return d.Root == point; });
        if (seen)
            continue;
        DriveType kind = DriveType::Fixed;
        if (type == "iso9660" || type == "udf" || name.starts_with("sr"))
            kind = DriveType::CdRom;
        else if (Removable(name, roots))
            kind = DriveType::Removable;
        drives.push_back(Drive{point, kind});
    }
    return drives;
}

}  // namespace tf
