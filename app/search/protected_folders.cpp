#include "app/search/protected_folders.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

namespace tf {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// Decodes the octal escapes (\040 for a space, \134 for a backslash) of a mounts file field.
std::string DecodeMountField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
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

// A trash or lost+found folder name that protects its folder when it lies directly below a mount point.
bool IsMountLevelName(std::string_view name) {
    if (name == "lost+found" || name == ".Trash")
        return true;
    constexpr std::string_view kUserTrash = ".Trash-";
    if (!StartsWith(name, kUserTrash) || name.size() == kUserTrash.size())
        return false;
    for (char c : name.substr(kUserTrash.size()))
        if (c < '0' || c > '9')
            return false;
    return true;
}

}  // namespace

MountTable::MountTable(const std::vector<std::string>& mountPoints) {
    for (const auto& p : mountPoints)
        Add(p);
}

void MountTable::Add(std::string point) {
    point = WithSlash(std::move(point));
    if (set_.insert(point).second)
        points_.push_back(std::move(point));
}

MountTable MountTable::Parse(std::string_view mountsText) {
    MountTable table;
    while (!mountsText.empty()) {
        const size_t eol = mountsText.find('\n');
        std::string_view line = mountsText.substr(0, eol);
        mountsText.remove_prefix(eol == std::string_view::npos ? mountsText.size() : eol + 1);
        // Fields are separated by blanks; blanks inside a field are escaped.
        const size_t first = line.find_first_of(" \t");
        if (first == std::string_view::npos)
            continue;
        line.remove_prefix(first);
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos)
            continue;
        line.remove_prefix(start);
        const std::string point = DecodeMountField(line.substr(0, line.find_first_of(" \t")));
        if (!point.empty() && point.front() == '/')
            table.Add(point);
    }
    return table;
}

MountTable MountTable::ReadSystem() {
    std::ifstream in("/proc/self/mounts", std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    MountTable table = Parse(text.str());
    table.Add("/");
    return table;
}

bool MountTable::IsMountPoint(std::string_view folder) const {
    return set_.count(WithSlash(std::string(folder))) != 0;
}

std::string UserTrashFolder() {
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (home && home[0] == '/') {
            base = home;
        } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
            base = pw->pw_dir;
        } else {
            return {};
        }
        while (!base.empty() && base.back() == '/')
            base.pop_back();
        base += "/.local/share";
    }
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/Trash/";
}

bool IsProtectedFolder(const std::string& folder, const MountTable& mounts) {
    return IsProtectedFolder(folder, mounts, UserTrashFolder());
}

bool IsProtectedFolder(const std::string& rawFolder, const MountTable& mounts, const std::string& userTrash) {
    const std::string folder = WithSlash(rawFolder);
    for (std::string_view system : {"/proc/", "/sys/", "/dev/", "/run/"})
        if (StartsWith(folder, system))
            return true;
    if (!userTrash.empty() && StartsWith(folder, WithSlash(userTrash)))
        return true;
    // Every folder on the way down: is it a trash or lost+found folder directly below a mount point?
    for (size_t slash = folder.find('/'); slash != std::string::npos && slash + 1 < folder.size();) {
        const size_t end = folder.find('/', slash + 1);
        const std::string_view name(folder.data() + slash + 1, end - slash - 1);
        if (IsMountLevelName(name) && mounts.IsMountPoint(std::string_view(folder.data(), slash + 1)))
            return true;
        slash = end;
    }
    return false;
}

}  // namespace tf
