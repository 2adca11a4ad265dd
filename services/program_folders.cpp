/*
 * Holds the program and job folders for the whole process and works out a per-user data folder.
 * The getters return references to the stored strings, so a later set call changes what an earlier
 * caller sees.
 */
#include "services/program_folders.h"

#include <cstdlib>
#include <filesystem>

namespace tf {

namespace {

std::string& ProgramFolderSlot() {
    static std::string folder;
    return folder;
}

std::string& JobFolderSlot() {
    static std::string folder;
    return folder;
}

}  // namespace

const std::string& ProgramFolder() { return ProgramFolderSlot(); }
void SetProgramFolder(std::string folder) { ProgramFolderSlot() = std::move(folder); }

const std::string& JobFolder() { return JobFolderSlot(); }
void SetJobFolder(std::string folder) { JobFolderSlot() = std::move(folder); }

std::string WritableDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    // A relative XDG_DATA_HOME is passed over, as if unset, and HOME is used.
    if (data && data[0] == '/')
        base = data;
    else if (const char* home = std::getenv("HOME"))
        base = std::string(home) + "/.local/share";
    else
        return {};
    const std::string folder = base + "/Morvantis Software/Tandriflex/";
    // With an error code this overload reports failure without throwing a filesystem error. The
    // path is returned either way, so a folder that could not be made shows up when the file is
    // written.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

}  // namespace tf
