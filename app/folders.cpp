/*
 * Keeps two folders in function-local statics handed out by reference, so an assignment reaches
 * later callers, and derives the data folder from the environment.
 */
#include "app/folders.h"

#include <cstdlib>
#include <filesystem>

namespace tf {

std::string& ProgramFolder() {
    static std::string folder;
    return folder;
}

std::string& JobFolder() {
    static std::string folder;
    return folder;
}

}  // namespace tf

namespace tf {

std::string WritableDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data && data[0] == '/')
        base = data;
    else if (const char* home = std::getenv("HOME"))
        base = std::string(home) + "/.local/share";
    else
        return {};
    const std::string folder = base + "/Morvantis Software/Tandriflex/";
    std::error_code ec;
    // A failure lands in ec instead of throwing; the path is returned either way.
    std::filesystem::create_directories(folder, ec);
    return folder;
}

}  // namespace tf
