#include "services/program_files.h"

#include "services/program_folders.h"
#include "services/atomic_file.h"

namespace tf {

std::string WriteProgramFile(const std::string& programFolder, const std::string& name, const std::string& content) {
    if (!programFolder.empty() && WriteFileAtomically(programFolder + name, content))
        return programFolder + name;
    const std::string fallback = WritableDataFolder();
    if (!fallback.empty() && WriteFileAtomically(fallback + name, content))
        return fallback + name;
    return {};
}

}  // namespace tf
