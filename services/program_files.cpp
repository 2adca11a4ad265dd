/*
 * Writes a file into the program folder and turns to a data folder when that fails. Names are
 * simply appended, so each folder must end with a slash.
 */
#include "services/program_files.h"

#include "services/program_folders.h"
#include "services/atomic_file.h"

namespace tf {

std::string WriteProgramFile(const std::string& programFolder, const std::string& name, const std::string& content) {
    // An empty program folder counts as a failed try. The fallback call passes an empty one on
    // purpose, so the same write is not tried twice.
    if (!programFolder.empty() && WriteFileAtomically(programFolder + name, content))
        return programFolder + name;
    // The data folder is made only when it is needed.
    return WriteProgramFile(std::string(), WritableDataFolder(), name, content);
}

std::string WriteProgramFile(const std::string& programFolder, const std::string& dataFolder, const std::string& name,
                             const std::string& content) {
    if (!programFolder.empty() && WriteFileAtomically(programFolder + name, content))
        return programFolder + name;
    if (!dataFolder.empty() && WriteFileAtomically(dataFolder + name, content))
        return dataFolder + name;
    return {};
}

}  // namespace tf
