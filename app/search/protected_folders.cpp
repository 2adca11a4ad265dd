#include "app/search/protected_folders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "platform/folder_path.h"
#include "services/system_folders.h"

namespace tf {
namespace {

// A trash or lost+found folder name that protects its folder when it lies directly below a mount point.
bool IsMountLevelName(std::string_view name) {
    if (name == "lost+found" || name == ".Trash")
        return true;
    constexpr std::string_view kUserTrash = ".Trash-";
    if (!name.starts_with(kUserTrash) || name.size() == kUserTrash.size())
        return false;
    for (char c : name.substr(kUserTrash.size()))
        if (c < '0' || c > '9')
            return false;
    return true;
}

}  // namespace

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
    const std::string folder = AddBackslash(rawFolder);
    if (InSystemFolder(folder))
        return true;
    if (!userTrash.empty() && folder.starts_with(AddBackslash(userTrash)))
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
