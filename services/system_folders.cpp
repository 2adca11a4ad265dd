#include "services/system_folders.h"

namespace tf {

const std::vector<std::string>& GetSystemFolders() {
    static const std::vector<std::string> folders{"/proc/", "/sys/", "/dev/", "/run/"};
    return folders;
}

bool InSystemFolder(std::string_view folder) {
    for (const std::string& system : GetSystemFolders())
        if (folder.starts_with(system))
            return true;
    return false;
}

std::string SystemFoldersText() {
    std::string text;
    for (const std::string& system : GetSystemFolders())
        text += (text.empty() ? "" : " ") + system;
    return text;
}

}  // namespace tf
