#include "platform/system_roots.h"

#include "platform/file_reader.h"

namespace tf {

std::string SystemRoots::At(std::string_view relative) const {
    while (!relative.empty() && relative.front() == '/')
        relative.remove_prefix(1);
    std::string path = Root.empty() ? std::string("/") : Root;
    if (path.back() != '/')
        path += '/';
    path += relative;
    return path;
}

std::optional<std::string> ReadSystemFile(const SystemRoots& roots, std::string_view relative) {
    std::string content;
    if (!ReadWholeFileText(roots.At(relative), content))
        return std::nullopt;
    return content;
}

}  // namespace tf
