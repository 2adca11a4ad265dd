#include "platform/drives.h"

#include <algorithm>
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

}  // namespace

std::vector<Drive> ParseDrives(std::string_view mountsText, const SystemRoots& roots) {
    std::vector<Drive> drives;
    std::istringstream lines{std::string(mountsText)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, point, type;
        if (!(fields >> device >> point >> type))
            continue;
        device = DecodeMountField(device);
        point = DecodeMountField(point);
        if (point.empty() || point.back() != '/')
            point += '/';
        const std::string name = BlockName(device, roots);
        if (name.empty() || StartsWith(name, "loop") || StartsWith(name, "ram") || StartsWith(name, "zram"))
            continue;
        std::error_code ec;
        if (!fs::exists(roots.At("sys/class/block/" + name), ec) || !fs::is_directory(point, ec))
            continue;
        const bool seen = std::any_of(drives.begin(), drives.end(), [&](const Drive& d) { return d.Root == point; });
        if (seen)
            continue;
        DriveType kind = DriveType::Fixed;
        if (type == "iso9660" || type == "udf" || StartsWith(name, "sr"))
            kind = DriveType::CdRom;
        else if (Removable(name, roots))
            kind = DriveType::Removable;
        drives.push_back(Drive{point, kind});
    }
    return drives;
}

std::vector<Drive> ListDrives(const SystemRoots& roots) {
    const auto text = ReadSystemFile(roots, "proc/self/mounts");
    return text ? ParseDrives(*text, roots) : std::vector<Drive>{};
}

std::vector<std::string> ParseMountPoints(std::string_view mountsText) {
    std::vector<std::string> points;
    std::istringstream lines{std::string(mountsText)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, point;
        if (!(fields >> device >> point))
            continue;
        point = DecodeMountField(point);
        if (point.empty() || point.front() != '/')
            continue;
        if (point.back() != '/')
            point += '/';
        if (std::find(points.begin(), points.end(), point) == points.end())
            points.push_back(std::move(point));
    }
    return points;
}

std::vector<std::string> ListMountPoints(const SystemRoots& roots) {
    const auto text = ReadSystemFile(roots, "proc/self/mounts");
    std::vector<std::string> points = text ? ParseMountPoints(*text) : std::vector<std::string>{};
    if (points.empty())
        points.push_back("/");
    return points;
}

std::string MountPointOf(const std::string& folder, const std::vector<std::string>& mountPoints) {
    const auto withSlash = [](const std::string& s) { return s.empty() || s.back() == '/' ? s : s + '/'; };
    const std::string path = withSlash(folder);
    std::string best;
    for (const std::string& raw : mountPoints) {
        const std::string point = withSlash(raw);
        if (!point.empty() && point.size() > best.size() && StartsWith(path, point))
            best = point;
    }
    return best;
}

}  // namespace tf
