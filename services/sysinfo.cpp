/*
 * Collects a description of the host from files under the given roots, uname and the user account,
 * and formats locale names and times for display. InitOSInfo fills one shared OSInfo through
 * ReadOSInfo; the getters read that object, so before the call they give its default contents. The
 * os-release and locale files pass through ParseAssignments, whose map serves the distribution
 * name in one case and the system language in the other. The German test for dates goes by the
 * process environment instead.
 */
#include "services/sysinfo.h"

#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sys/utsname.h>
#include <unistd.h>

namespace tf {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool IsKey(std::string_view key) {
    // Follows the rule for shell variable names, so a blank before "=" makes the key invalid and
    // ParseAssignments skips the line.
    if (key.empty() || std::isdigit(static_cast<unsigned char>(key.front())))
        return false;
    for (const char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

// The value after "=", or nothing when a quote is left open.
std::optional<std::string> ParseValue(std::string_view v) {
    std::string out;
    if (!v.empty() && v.front() == '"') {
        for (size_t i = 1; i < v.size(); ++i) {
            const char c = v[i];
            // The closing quote ends the value; text after it is dropped.
            if (c == '"')
                return out;
            // Inside double quotes a backslash escapes only these characters; any other stays.
            if (c == '\\' && i + 1 < v.size() && std::string_view("$\"\\`").find(v[i + 1]) != std::string_view::npos)
                out += v[++i];
            else
                out += c;
        }
        return std::nullopt;
    }
    if (!v.empty() && v.front() == '\'') {
        // Searching from 1 skips the opening quote; '' gives an empty value, which differs from
        // nullopt.
        const size_t end = v.find('\'', 1);
        if (end == std::string_view::npos)
            return std::nullopt;
        return std::string(v.substr(1, end - 1));
    }
    for (size_t i = 0; i < v.size(); ++i) {
        const char c = v[i];
        if (IsBlank(c))
            break;
        if (c == '\\' && i + 1 < v.size())
            out += v[++i];
        else
            out += c;
    }
    return out;
}

// KEY=VALUE lines in the shell-like syntax of os-release and the locale files: "#" comments,
// values in double quotes (backslash escapes), single quotes (literal) or bare. As in a shell, a later line wins.
std::map<std::string, std::string> ParseAssignments(std::string_view text) {
    std::map<std::string, std::string> values;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // Without a final line break eol is npos: the line is the rest of the text, and emptying
        // text ends the loop.
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        while (!line.empty() && IsBlank(line.front()))
            line.remove_prefix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.substr(0, 7) == "export ")
            line.remove_prefix(7);
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || !IsKey(line.substr(0, eq)))
            continue;
        // A value with an open quote is skipped, leaving an earlier value of the same key in
        // place.
        if (auto value = ParseValue(line.substr(eq + 1)))
            values[std::string(line.substr(0, eq))] = std::move(*value);
    }
    return values;
}

std::string TrimmedLine(std::string s) {
    const size_t eol = s.find('\n');
    if (eol != std::string::npos)
        s.erase(eol);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.pop_back();
    return s;
}

// Prefers the ready-made PRETTY_NAME, else joins NAME with a version; without either name the
// result is empty and ReadOSInfo falls back to the kernel's name.
std::string DistributionName(const std::map<std::string, std::string>& release) {
    const auto value = [&release](const char* key) {
        const auto it = release.find(key);
        return it == release.end() ? std::string() : it->second;
    };
    if (const std::string pretty = value("PRETTY_NAME"); !pretty.empty())
        return pretty;
    std::string name = value("NAME");
    if (name.empty())
        return {};
    std::string version = value("VERSION");
    if (version.empty())
        version = value("VERSION_ID");
    return version.empty() ? name : name + " " + version;
}

// "6.1.0-18-amd64" gives "6.1.0"; a release that does not start with a number stays as it is.
std::string KernelVersionNumber(const std::string& release) {
    // Parts not found stay 0: 6.1 gives 6.1.0.
    unsigned parts[3] = {0, 0, 0};
    size_t i = 0;
    int found = 0;
    while (found < 3 && i < release.size() && std::isdigit(static_cast<unsigned char>(release[i]))) {
        unsigned value = 0;
        // The limit stops after six digits, so value cannot overflow. 1234567.8 stops at 123456;
        // the next character is 7, not a dot, so the result is 123456.0.0.
        while (i < release.size() && std::isdigit(static_cast<unsigned char>(release[i])) && value < 100000)
            value = value * 10 + static_cast<unsigned>(release[i++] - '0');
        parts[found++] = value;
        if (i < release.size() && release[i] == '.')
            ++i;
        else
            break;
    }
    if (found == 0)
        return release;
    char text[48];
    std::snprintf(text, sizeof text, "%u.%u.%u", parts[0], parts[1], parts[2]);
    return text;
}

OSInfo& State() {
    static OSInfo info;
    return info;
}

std::string LocaleBase(std::string_view name) {
    // When neither character occurs cut is npos and the whole name stays; de_DE.UTF-8@euro gives
    // de_DE.
    const size_t cut = name.find_first_of(".@");
    return std::string(name.substr(0, cut));
}

std::string EnvironmentValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

OSInfo ReadOSInfo(const SystemRoots& roots) {
    OSInfo info;
    std::optional<std::string> text = ReadSystemFile(roots, "etc/os-release");
    // The second file is read only when the first gives no text, not when it lacks a name.
    if (!text)
        text = ReadSystemFile(roots, "usr/lib/os-release");
    const auto release = ParseAssignments(text.value_or(std::string()));
    info.DetectedOSName = DistributionName(release);
    if (const auto it = release.find("VARIANT"); it != release.end())
        info.ProductTypeText = it->second;

    utsname u{};
    const bool haveUname = ::uname(&u) == 0;
    if (info.DetectedOSName.empty()) {
        const auto ostype = ReadSystemFile(roots, "proc/sys/kernel/ostype");
        // uname helps out only when ostype gives no text; an ostype that is empty after trimming
        // leads to kUnknownSystemName.
        info.DetectedOSName = ostype ? TrimmedLine(*ostype) : haveUname ? std::string(u.sysname) : std::string();
        if (info.DetectedOSName.empty())
            info.DetectedOSName = kUnknownSystemName;
    }
    const auto osrelease = ReadSystemFile(roots, "proc/sys/kernel/osrelease");
    const std::string kernel = osrelease ? TrimmedLine(*osrelease) : haveUname ? std::string(u.release) : std::string();
    info.OSVersionNumber = KernelVersionNumber(kernel);

    // The full name is preferred, the login name stands in when it is empty, and without an
    // account the owner keeps its default.
    if (const auto account = LookupUserAccount(static_cast<uint32_t>(::getuid())))
        info.OSRegisteredOwner = account->FullName.empty() ? account->Login : account->FullName;
    return info;
}

void InitOSInfo(const SystemRoots& roots) {
    // Assigning into the shared object keeps references from CurrentOSInfo valid; they see the new
    // contents.
    State() = ReadOSInfo(roots);
}

const OSInfo& CurrentOSInfo() { return State(); }

std::string GetOSName() { return State().DetectedOSName; }
std::string OSDescription(const std::string& name, const std::string& servicePack) { return name + " " + servicePack; }
std::string GetOSDescription() { return OSDescription(State().DetectedOSName, State().ServicePackText); }
std::string GetProductTypeText() { return State().ProductTypeText; }
std::string GetRegisteredOwner() { return State().OSRegisteredOwner; }

// These five answers are fixed and do not depend on the OSInfo read.
bool IsVistaOrLater() { return true; }
bool IsWinXP() { return false; }
bool IsWin2000() { return false; }
bool IsWinServer2003() { return false; }
bool IsSafeMode() { return false; }

std::string LanguageNameOfLocale(const std::string& localeName) {
    const std::string base = LocaleBase(localeName);
    if (base.empty() || base == "C" || base == "POSIX")
        return "C";
    const QLocale locale(QString::fromLatin1(base.c_str()));
    // QLocale falls back to the C locale for a name it does not know; the bare name then says more
    // than "C".
    if (locale.language() == QLocale::C)
        return base;
    const QString language = locale.nativeLanguageName();
    const QString territory = locale.nativeTerritoryName();
    if (territory.isEmpty())
        return language.toStdString();
    return (language + QStringLiteral(" (") + territory + QStringLiteral(")")).toStdString();
}

std::string GetSystemLanguage(const SystemRoots& roots) {
    for (const char* file : {"etc/default/locale", "etc/locale.conf"}) {
        const auto text = ReadSystemFile(roots, file);
        if (!text)
            continue;
        const auto values = ParseAssignments(*text);
        // LANG alone counts, and a file without a non-empty LANG lets the next one be tried.
        if (const auto it = values.find("LANG"); it != values.end() && !it->second.empty())
            return LanguageNameOfLocale(it->second);
    }
    return "C";
}

bool IsGermanLocaleName(std::string_view localeName) {
    const std::string base = LocaleBase(localeName);
    // Five characters with a separator in third place are required, so plain de is not German
    // while de-ch is.
    if (base.size() != 5 || (base[2] != '_' && base[2] != '-'))
        return false;
    std::string upper;
    for (const char c : base)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.compare(0, 2, "DE") != 0)
        return false;
    const std::string territory = upper.substr(3);
    return territory == "DE" || territory == "CH" || territory == "AT" || territory == "LU" || territory == "LI";
}

bool IsGermanLocale() {
    // The formats of dates follow LC_TIME unless LC_ALL overrides it; LANG is the default.
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const std::string value = EnvironmentValue(name);
        // The first non-empty variable decides, even against German: LC_ALL=C with LANG=de_DE
        // gives false.
        if (!value.empty())
            return IsGermanLocaleName(value);
    }
    return false;
}

std::string FormatDateTimeText(const QDateTime& time, bool german) {
    if (!time.isValid())
        return {};
    const QDate d = time.date();
    const QTime t = time.time();
    char text[64];
    if (german) {
        std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", d.day(), d.month(), d.year(), t.hour(),
                      t.minute(), t.second());
    } else {
        // Hours 0 and 12 both show as 12: 00:05 becomes 12:05 am, 13:05 becomes 01:05 pm.
        const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
        std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d %s", d.month(), d.day(), d.year(), hour12,
                      t.minute(), t.second(), t.hour() < 12 ? "am" : "pm");
    }
    return text;
}

std::string GetDateTimeText() {
    return FormatDateTimeText(QDateTime::currentDateTime(), IsGermanLocale());
}

std::string GetSpecialFolder(SpecialFolder folder) {
    QStandardPaths::StandardLocation location = QStandardPaths::DocumentsLocation;
    switch (folder) {
    case SpecialFolder::Documents: location = QStandardPaths::DocumentsLocation; break;
    case SpecialFolder::Desktop: location = QStandardPaths::DesktopLocation; break;
    // GenericDataLocation is the data folder shared between programs, without a folder for this
    // one.
    case SpecialFolder::AppData: location = QStandardPaths::GenericDataLocation; break;
    }
    return QFile::encodeName(QStandardPaths::writableLocation(location)).toStdString();
}

}  // namespace tf
