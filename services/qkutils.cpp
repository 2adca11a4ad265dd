#include "services/qkutils.h"

#include <QLocale>
#include <QStandardPaths>
#include <QString>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "platform/power_off.h"
#include "services/atomic_file.h"
#include "services/clock.h"
#include "services/format_settings.h"

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace tf {

std::string FormatThousands(const std::string& separator, int64_t value) {
    const std::string digits = std::to_string(value);
    if (value < 1000)
        return digits;
    const size_t n = digits.size();
    // At most four separators: from 10^15 on the first group holds more than three digits.
    const size_t groups = std::min<size_t>((n - 1) / 3, 4);
    const size_t head = n - groups * 3;
    std::string out = digits.substr(0, head);
    for (size_t i = head; i < n; i += 3)
        out += separator + digits.substr(i, 3);
    return out;
}

std::string FormatThousandsShown(int64_t value) {
    return FormatThousands(std::string(1, CurrentFormat().ThousandSeparator), value);
}

std::string BoolToText(bool value) { return value ? "TRUE" : "FALSE"; }

// ---- questions to the system --------------------------------------------------------------------

bool ThemesActive() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return desktop && *desktop;
}

bool WordInstalled() { return true; }

bool ExcelInstalled() {
    static const char* const kPrograms[] = {"localc", "libreoffice", "soffice", "gnumeric", "calligrasheets",
                                            "onlyoffice-desktopeditors"};
    for (const char* program : kPrograms)
        if (!QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return true;
    return false;
}

std::string GetProgramDir() {
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return {};
    std::string path(buffer.data(), static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return path.substr(0, slash + 1);
}

std::string GetWindowsLanguage() {
    const QLocale locale = QLocale::system();
    QString name = locale.nativeLanguageName();
    if (name.isEmpty())
        name = QLocale::languageToString(locale.language());
    const QString territory = locale.nativeTerritoryName();
    if (!territory.isEmpty() && locale.language() != QLocale::C)
        name += QStringLiteral(" (") + territory + QLatin1Char(')');
    return name.left(49).toStdString();
}

// ---- moving a file ------------------------------------------------------------------------------

namespace {

bool CopyContents(int from, int to) {
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        if (!WriteAll(to, std::string_view(buffer.data(), static_cast<size_t>(n))))
            return false;
    }
}

void SyncParentFolder(const std::string& fileName) {
    const size_t slash = fileName.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : fileName.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The target is created exclusively, so an existing file is never touched; the source goes only once
// the copy is complete and on disk. Any failure removes the partial target and keeps the source.
bool CopyThenDelete(const std::string& oldName, const std::string& newName) {
    const int src = ::open(oldName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (src < 0)
        return false;
    struct stat st{};
    if (::fstat(src, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(src);
        return false;
    }
    const int dst = ::open(newName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (dst < 0) {
        ::close(src);
        return false;
    }
    bool ok = CopyContents(src, dst);
    if (ok) {
        [[maybe_unused]] const int owned = ::fchown(dst, st.st_uid, st.st_gid);  // only root can keep the owner
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ok = ::fchmod(dst, st.st_mode & 07777) == 0 && ::futimens(dst, times) == 0 && ::fsync(dst) == 0;
    }
    if (::close(dst) != 0)
        ok = false;
    ::close(src);
    if (ok) {
        SyncParentFolder(newName);
        ok = ::unlink(oldName.c_str()) == 0;
    }
    if (!ok)
        ::unlink(newName.c_str());
    return ok;
}

bool IsUnsupported(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP; }

// For file systems without an exclusive rename: a hard link fails on an existing target.
bool LinkThenUnlink(const std::string& oldName, const std::string& newName) {
    if (::link(oldName.c_str(), newName.c_str()) != 0) {
        const int error = errno;
        // Across file systems, or where hard links do not exist, only a copy can move the file.
        if (error == EXDEV || error == EPERM || error == EMLINK || IsUnsupported(error))
            return CopyThenDelete(oldName, newName);
        return false;
    }
    if (::unlink(oldName.c_str()) == 0)
        return true;
    ::unlink(newName.c_str());
    return false;
}

}  // namespace

bool MoveFileByRoute(const std::string& oldName, const std::string& newName, MoveRoute route) {
    struct stat st{};
    if (oldName.empty() || newName.empty() || ::lstat(oldName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    switch (route) {
    case MoveRoute::LinkThenUnlink:
        return LinkThenUnlink(oldName, newName);
    case MoveRoute::CopyThenDelete:
        return CopyThenDelete(oldName, newName);
    case MoveRoute::Automatic:
        break;
    }
    if (::syscall(SYS_renameat2, AT_FDCWD, oldName.c_str(), AT_FDCWD, newName.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    const int error = errno;
    if (error == EXDEV)
        return CopyThenDelete(oldName, newName);
    if (IsUnsupported(error))
        return LinkThenUnlink(oldName, newName);
    return false;
}

bool MoveFileCopyAllowed(const std::string& oldName, const std::string& newName) {
    return MoveFileByRoute(oldName, newName, MoveRoute::Automatic);
}

// ---- dates --------------------------------------------------------------------------------------

std::string DateToDMYText(const QDate& date, const std::string& separator) {
    if (!date.isValid())
        return "-";
    char day[8], month[8];
    std::snprintf(day, sizeof day, "%02d", date.day());
    std::snprintf(month, sizeof month, "%02d", date.month());
    return std::string(day) + separator + month + separator + std::to_string(date.year());
}

std::string DateToDMYText(const std::string& dateText, const std::string& separator) {
    if (dateText == "Now")
        return DateToDMYText(LocalNow().date(), separator);
    return DateToDMYText(QDate::fromString(QString::fromStdString(dateText),
                                           QString::fromStdString(CurrentFormat().ShortDateFormat)),
                         separator);
}

// ---- powering off ------------------------------------------------------------------------------

bool ShutdownWindows(unsigned flags, PowerOff& power) {
    PowerAction action;
    if (flags & EwxReboot)
        action = PowerAction::Reboot;
    else if (flags & (EwxShutdown | EwxPowerOff))
        action = PowerAction::PowerOff;
    else
        return false;  // logging off alone has no counterpart here
    // Processes here hold no privilege to switch: logind decides on each request itself.
    return power.CanDo(action) && power.Request(action);
}

}  // namespace tf
