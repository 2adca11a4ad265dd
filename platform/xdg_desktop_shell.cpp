#include "platform/xdg_desktop_shell.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/associated_program.h"

namespace tf {

namespace {

QString Decode(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

bool Launch(const QString& program, const QStringList& arguments, const QString& workingFolder = {}) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

bool XdgOpen(const QString& target) {
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    return !xdgOpen.isEmpty() && Launch(xdgOpen, {target});
}

}  // namespace

bool XdgDesktopShell::OpenDocument(const std::string& path) {
    // xdg-open starts even when nothing can show the type and then fails unseen; ask first. A file
    // is shown, never run: a program or a script is not opened at all.
    if (IsProgramFile(path) || GetAssociatedProgram(path).empty())
        return false;
    return XdgOpen(Decode(path));
}

bool XdgDesktopShell::OpenHelpTopic(const std::string& path, int32_t) { return OpenDocument(path); }

bool XdgDesktopShell::OpenUrl(const std::string& url) { return XdgOpen(QString::fromStdString(url)); }

bool XdgDesktopShell::StartProgram(const std::string& program, const std::string& workingFolder) {
    struct stat st{};
    if (::stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(program.c_str(), X_OK) != 0)
        return false;
    return Launch(Decode(program), {}, Decode(workingFolder));
}

namespace {
DesktopShell*& AppShellSlot() {
    static DesktopShell* slot = nullptr;
    return slot;
}
}  // namespace

// Until main sets the real shell nothing is opened, so code under test can never reach the desktop.
class NoDesktopShell final : public DesktopShell {
public:
    bool OpenDocument(const std::string&) override { return false; }
    bool OpenHelpTopic(const std::string&, int32_t) override { return false; }
    bool OpenUrl(const std::string&) override { return false; }
    bool StartProgram(const std::string&, const std::string&) override { return false; }
};

DesktopShell& AppDesktopShell() {
    static NoDesktopShell none;
    DesktopShell* set = AppShellSlot();
    return set ? *set : none;
}

void SetAppDesktopShell(DesktopShell* shell) { AppShellSlot() = shell; }

}  // namespace tf
