#include "platform/drives.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace tf {

namespace {

namespace fs = std::filesystem;

std::string DecodeMountField(std::string_view field) {
    std::string out;
    const auto isOct = [](char c) { return c >= '0' && c <= '7'; };
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOct(field[i + 1]) && isOct(field[i + 2]) &&
            isOct(field[i + 3])) {
            out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += field[i];
    }
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The kernel's name of a mounted device ("sda1" for /dev/sda1 or a link to it), empty for no device file.
std::string BlockName(const std::string& device, const SystemRoots& roots) {
    if (!StartsWith(device, "/dev/"))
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

// Calls Use with the decoded device, mount point (with a trailing "/") and type of every line.
template <typename F>
void ForEachMount(std::string_view mountsText, F&& use) {
    std::istringstream lines{std::string(mountsText)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, point, type;
        if (!(fields >> device >> point >> type))
            continue;
        point = DecodeMountField(point);
        if (point.empty() || point.back() != '/')
            point += '/';
        use(DecodeMountField(device), point, type);
    }
}

}  // namespace

std::vector<Drive> ParseDrives(std::string_view mountsText, const SystemRoots& roots) {
    std::vector<Drive> drives;
    ForEachMount(mountsText, [&](const std::string& device, const std::string& point, const std::string& type) {
        const std::string name = BlockName(device, roots);
        if (name.empty() || StartsWith(name, "loop") || StartsWith(name, "ram") || StartsWith(name, "zram"))
            return;
        std::error_code ec;
        if (!fs::exists(roots.At("sys/class/block/" + name), ec) || !fs::is_directory(point, ec))
            return;
        const bool seen = std::any_of(drives.begin(), drives.end(), [&](const Drive& d) { return d.Root == point; });
        if (seen)
            return;
        DriveType kind = DriveType::Fixed;
        if (type == "iso9660" || type == "udf" || StartsWith(name, "sr"))
            kind = DriveType::CdRom;
        else if (Removable(name, roots))
            kind = DriveType::Removable;
        drives.push_back(Drive{point, kind, device});
    });
    return drives;
}

std::vector<Drive> ListDrives(const SystemRoots& roots) {
    const auto text = ReadSystemFile(roots, "proc/self/mounts");
    return text ? ParseDrives(*text, roots) : std::vector<Drive>{};
}

namespace {

bool IsNetworkType(const std::string& type) {
    static const char* const kTypes[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p",
                                         "fuse.sshfs", "fuse.davfs", "davfs", "glusterfs", "ceph"};
    return std::any_of(std::begin(kTypes), std::end(kTypes), [&](const char* t) { return type == t; });
}

// The names in /dev/disk/by-label escape bytes as "\xNN".
std::string DecodeLabel(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && std::isxdigit(static_cast<unsigned char>(name[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
            out += static_cast<char>(std::stoi(name.substr(i + 2, 2), nullptr, 16));
            i += 3;
            continue;
        }
        out += name[i];
    }
    return out;
}

std::string LabelOf(const std::string& device, const SystemRoots& roots) {
    std::error_code ec;
    const fs::path target = fs::canonical(roots.At(device), ec);
    if (ec)
        return {};
    for (auto it = fs::directory_iterator(roots.At("dev/disk/by-label"), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::error_code ec2;
        if (fs::canonical(it->path(), ec2) == target && !ec2)
            return DecodeLabel(it->path().filename().string());
    }
    return {};
}

}  // namespace

std::vector<Volume> ParseVolumes(std::string_view mountsText, const SystemRoots& roots) {
    std::vector<Volume> volumes;
    for (const Drive& d : ParseDrives(mountsText, roots)) {
        const Volume::Kind kind = d.Type == DriveType::CdRom      ? Volume::Kind::CdRom
                                  : d.Type == DriveType::Removable ? Volume::Kind::Removable
                                                                   : Volume::Kind::Fixed;
        volumes.push_back(Volume{d.Root, kind, LabelOf(d.Device, roots), {}});
    }
    ForEachMount(mountsText, [&](const std::string& device, const std::string& point, const std::string& type) {
        // A share is listed without touching it: a server that does not answer must not hang the list.
        const bool seen = std::any_of(volumes.begin(), volumes.end(), [&](const Volume& v) { return v.Root == point; });
        if (IsNetworkType(type) && !seen)
            volumes.push_back(Volume{point, Volume::Kind::Network, {}, device});
    });
    return volumes;
}

std::vector<Volume> ListVolumes(const SystemRoots& roots) {
    const auto text = ReadSystemFile(roots, "proc/self/mounts");
    return text ? ParseVolumes(*text, roots) : std::vector<Volume>{};
}

}  // namespace tf
