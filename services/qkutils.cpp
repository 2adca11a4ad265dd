/*
 * Small helpers that put numbers and dates into text, ask the system about its desktop, programs
 * and language, find the program's folder and request a power-off. They keep no state between
 * calls; formats, environment and clock are read anew each time.
 */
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
    // The head takes the digits left over by the groups. 1234567 has 7 digits, so 2 groups and a
    // head of 1 give 1.234.567 with a dot; 16 digits are capped at 4 groups and leave a head of 4.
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
    // A variable that is set but empty counts as no desktop.
    return desktop && *desktop;
}

bool WordInstalled() { return true; }

bool ExcelInstalled() {
    static const char* const kPrograms[] = {"localc", "libreoffice", "soffice", "gnumeric", "calligrasheets",
                                            "onlyoffice-desktopeditors"};
    // One program found on PATH is enough, so the search stops at the first hit.
    for (const char* program : kPrograms)
        if (!QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return true;
    return false;
}

std::string GetProgramDir() {
    std::vector<char> buffer(PATH_MAX + 1);
    // readlink does not terminate its result, so the returned length alone decides how much of the
    // buffer is used.
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return {};
    std::string path(buffer.data(), static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    // Keeps the slash, because callers append file names directly.
    return path.substr(0, slash + 1);
}

std::string GetWindowsLanguage() {
    const QLocale locale = QLocale::system();
    QString name = locale.nativeLanguageName();
    // Some locales, such as C, have no native language name; Qt's English name then stands in.
    if (name.isEmpty())
        name = QLocale::languageToString(locale.language());
    const QString territory = locale.nativeTerritoryName();
    if (!territory.isEmpty() && locale.language() != QLocale::C)
        name += QStringLiteral(" (") + territory + QLatin1Char(')');
    // The limit counts UTF-16 units, so the UTF-8 result can be longer than 49 bytes.
    return name.left(49).toStdString();
}

// ---- moving a file ------------------------------------------------------------------------------

std::string DateToDMYText(const QDate& date, const std::string& separator) {
    // QDate::fromString gives an invalid date for text that does not fit the format, so unreadable
    // input ends up here as well.
    if (!date.isValid())
        return "-";
    char day[8], month[8];
    // Day and month are padded to two digits, so day 5 becomes 05; the year is written as it is.
    std::snprintf(day, sizeof day, "%02d", date.day());
    std::snprintf(month, sizeof month, "%02d", date.month());
    return std::string(day) + separator + month + separator + std::to_string(date.year());
}

std::string DateToDMYText(const std::string& dateText, const std::string& separator) {
    // This word is compared with its exact case and skips the format, taking today from LocalNow.
    if (dateText == "Now")
        return DateToDMYText(LocalNow().date(), separator);
    return DateToDMYText(QDate::fromString(QString::fromStdString(dateText),
                                           QString::fromStdString(CurrentFormat().ShortDateFormat)),
                         separator);
}

// ---- powering off ------------------------------------------------------------------------------

bool ShutdownWindows(unsigned flags, PowerOff& power) {
    PowerAction action;
    // Restart is tested first, so flags 3, shutdown and reboot together, restart the computer.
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
