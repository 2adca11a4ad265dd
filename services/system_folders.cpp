/*
 * Tests a path by prefix against one fixed list and joins that same list into a text.
 */
#include "services/system_folders.h"

namespace tf {

namespace {
// The closing "/" keeps "/devices/" from matching "/dev/".
constexpr std::string_view kSystemFolders[] = {"/proc/", "/sys/", "/dev/", "/run/"};
}  // namespace

bool InSystemFolder(std::string_view folder) {
    for (const std::string_view system : kSystemFolders)
        if (folder.starts_with(system))
            return true;
    return false;
}

std::string SystemFoldersText() {
    std::string text;
    for (const std::string_view system : kSystemFolders)
        text.append(text.empty() ? "" : " ").append(system);
    return text;
}

}  // namespace tf
