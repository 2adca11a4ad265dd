#pragma once
#include <string>

namespace tf {

// Writes Content atomically as ProgramFolder + Name, or, when that fails, into WritableDataFolder()
// (services/program_folders.h). Gives the full path written; empty when neither could be written.
std::string WriteProgramFile(const std::string& programFolder, const std::string& name, const std::string& content);
// The same with the fallback folder given.
std::string WriteProgramFile(const std::string& programFolder, const std::string& dataFolder, const std::string& name,
                             const std::string& content);

}  // namespace tf
