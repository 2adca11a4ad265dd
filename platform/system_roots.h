#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tf {

// Where the system queries find /proc, /sys, /etc and /usr. Tests point Root at a fake tree.
struct SystemRoots {
    std::string Root = "/";

    // Relative is a path below the root without a leading "/", e.g. "proc/meminfo".
    std::string At(std::string_view relative) const;
};

// The whole file below the roots, or nothing when it cannot be read.
std::optional<std::string> ReadSystemFile(const SystemRoots& roots, std::string_view relative);

}  // namespace tf
