/*
 * Joins relative names to a configurable root and reads whole files below it, a failed read giving
 * an empty optional.
 */
#include "platform/system_roots.h"

#include "platform/file_reader.h"
#include "platform/folder_path.h"

namespace tf {

std::string SystemRoots::At(std::string_view relative) const {
    // "//etc/x" becomes "etc/x" first, so the root supplies the only leading slash.
    while (!relative.empty() && relative.front() == '/')
        relative.remove_prefix(1);
    return (Root.empty() ? std::string("/") : AddBackslash(Root)) + std::string(relative);
}

std::optional<std::string> ReadSystemFile(const SystemRoots& roots, std::string_view relative) {
    std::string content;
    if (!ReadWholeFileText(roots.At(relative), content))
        return std::nullopt;
    return content;
}

}  // namespace tf
