#pragma once
#include <string>

namespace tf {

// Where files that belong beside the program go when the program folder cannot be written:
// $XDG_DATA_HOME (else ~/.local/share) + "/Morvantis Software/Tandriflex/".
std::string UserDataFolder();

// Writes Content atomically as ProgramFolder + Name, or, when that fails, as UserDataFolder() + Name
// (the folder is created). Gives the full path written; empty when neither could be written.
std::string WriteProgramFile(const std::string& programFolder, const std::string& name, const std::string& content);

}  // namespace tf
