#include "services/program_files.h"

#include <QFile>
#include <QStandardPaths>
#include <filesystem>

#include "services/atomic_file.h"

namespace tf {

std::string UserDataFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    return QFile::encodeName(base).toStdString() + "/Morvantis Software/Tandriflex/";
}

std::string WriteProgramFile(const std::string& programFolder, const std::string& name, const std::string& content) {
    if (!programFolder.empty() && WriteFileAtomically(programFolder + name, content))
        return programFolder + name;
    const std::string fallback = UserDataFolder();
    if (fallback.empty())
        return {};
    std::error_code ec;
    std::filesystem::create_directories(fallback, ec);
    if (WriteFileAtomically(fallback + name, content))
        return fallback + name;
    return {};
}

}  // namespace tf
