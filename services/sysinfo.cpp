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
    unsigned parts[3] = {0, 0, 0};
    size_t i = 0;
    int found = 0;
    while (found < 3 && i < release.size() && std::isdigit(static_cast<unsigned char>(release[i]))) {
        unsigned value = 0;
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
    info.OSPlatform = VER_PLATFORM_WIN32_NT;
    std::optional<std::string> text = ReadSystemFile(roots, "etc/os-release");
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
        info.DetectedOSName = ostype ? TrimmedLine(*ostype) : haveUname ? std::string(u.sysname) : std::string();
        if (info.DetectedOSName.empty())
            info.DetectedOSName = OSKindName(-1);
    }
    const auto osrelease = ReadSystemFile(roots, "proc/sys/kernel/osrelease");
    const std::string kernel = osrelease ? TrimmedLine(*osrelease) : haveUname ? std::string(u.release) : std::string();
    info.OSVersionNumber = KernelVersionNumber(kernel);

    if (const auto account = LookupUserAccount(static_cast<uint32_t>(::getuid())))
        info.OSRegisteredOwner = account->FullName.empty() ? account->Login : account->FullName;
    return info;
}

void InitOSInfo(const SystemRoots& roots) {
    try {
        State() = ReadOSInfo(roots);
    } catch (...) {
        State().DetectedOSName = OSKindName(-1);
    }
}

const OSInfo& CurrentOSInfo() { return State(); }

std::string GetOSName() { return State().DetectedOSName; }
std::string OSDescription(const std::string& name, const std::string& servicePack) { return name + " " + servicePack; }
std::string GetOSDescription() { return OSDescription(State().DetectedOSName, State().ServicePackText); }
std::string GetServicePackText() { return State().ServicePackText; }
std::string GetProductTypeText() { return State().ProductTypeText; }
std::string GetRegisteredOwner() { return State().OSRegisteredOwner; }
std::string GetRegisteredOrganization() { return State().OSRegisteredOrganization; }

bool OSIsNT() { return true; }
bool IsVistaOrLater() { return true; }
bool IsWinXP() { return false; }
bool IsWin2000() { return false; }
bool IsWinServer2003() { return false; }
bool IsWinME() { return false; }
bool IsSafeMode() { return false; }

bool IsX64() {
#if defined(__x86_64__)
    return true;
#else
    return false;
#endif
}

int32_t DetectOS(const OSVersionRecord& v) {
    if (!v.Readable)
        return -1;
    const char second = v.CSDVersion.size() >= 2 ? v.CSDVersion[1] : '\0';
    if (v.PlatformId == VER_PLATFORM_WIN32_WINDOWS) {
        if (v.Major == 4 && v.Minor == 0)
            return second == 'B' || second == 'C' ? 1 : 0;
        if (v.Major == 4 && v.Minor == 10)
            return second == 'A' || second == 'B' ? 3 : 2;
        if (v.Major == 4 && v.Minor == 90)
            return 4;
        return -1;
    }
    if (v.PlatformId != VER_PLATFORM_WIN32_NT)
        return -1;
    if (v.Major == 4)
        return 5;
    if (v.Major == 5 && v.Minor == 0)
        return v.Build == 2072 ? 7 : 6;
    if (v.Major == 5 && v.Minor == 1) {
        switch (v.Build) {
        case 2505: return 8;
        case 2525: return 9;
        case 2542: return 10;
        case 2600: return v.MediaCenter ? 13 : 11;
        default: return -1;
        }
    }
    if (v.Major == 5 && v.Minor == 2) {
        if (v.ServerR2)
            return 18;
        if (v.ProductType == VER_NT_WORKSTATION && v.X64)
            return 19;
        return 12;
    }
    if (v.Major == 6 && v.Minor == 0) {
        switch (v.Build) {
        case 5384: return 14;
        case 5600: return 15;
        case 5744: return 16;
        default: return 17;
        }
    }
    return -1;
}

std::string OSKindName(int32_t kind) {
    switch (kind) {
    case 0: return "Windows 95";
    case 1: return "Windows 95 OSR2";
    case 2: return "Windows 98";
    case 3: return "Windows 98 SE";
    case 4: return "Windows ME";
    case 5: return "Windows NT4";
    case 6: return "Windows 2000";
    case 7: return "Windows 2000 RC1";
    case 8: return "Windows XP RC1";
    case 9: return "Windows XP RC2";
    case 10: return "";
    case 11: return "Windows XP";
    case 12: return "Windows Server 2003";
    case 13: return "Windows XP Media Center Edition";
    case 14: return "Windows Vista Beta 2";
    case 15: return "Windows Vista Release Candidate 1";
    case 16: return "Windows Vista Release Candidate 2";
    case 17: return "Windows Vista";
    case 18: return "Windows Server 2003 R2";
    case 19: return "Windows XP Professional x64 Edition";
    default: return "Unbekanntes System!";
    }
}

std::string OSVersionNumberText(const OSVersionRecord& v) {
    char text[48];
    std::snprintf(text, sizeof text, "%u.%u.%u", v.Major, v.Minor, v.Build & 0xFFFFu);
    return text;
}

std::optional<ProductTypeTexts> ProductTypeOf(const OSVersionRecord& v) {
    if (!v.Readable || !v.Extended || v.PlatformId != VER_PLATFORM_WIN32_NT)
        return std::nullopt;
    constexpr uint16_t Enterprise = 0x0002, Datacenter = 0x0080, Personal = 0x0200, Blade = 0x0400;
    const auto has = [&v](uint16_t bit) { return (v.SuiteMask & bit) != 0; };
    ProductTypeTexts out;
    std::string& text = out.ProductTypeText;
    if (v.ProductType == VER_NT_WORKSTATION) {
        if (v.Major == 4)
            text = "Workstation 4.0";
        else
            text = has(Personal) ? "Home Edition" : "Professional";
        if (v.Major == 5)
            text = "Workstation";
    } else if (v.ProductType == VER_NT_SERVER) {
        if (v.Major == 5 && v.Minor == 2) {
            text = has(Datacenter)           ? "Datacenter Edition"
                   : has(Enterprise)         ? "Enterprise Edition"
                   : v.SuiteMask == Blade    ? "Web Edition"
                                             : "Standard Edition";
        } else if (v.Major == 5 && v.Minor == 0) {
            text = has(Datacenter) ? "Datacenter Server" : has(Enterprise) ? "Advanced Server" : "Server";
        } else {
            text = "Server " + std::to_string(v.Major) + "." + std::to_string(v.Minor);
            if (has(Enterprise))
                text = "Enterprise Edition";
        }
    }
    if (v.ServicePackMajor > 0)
        out.ServicePackText = "SP " + std::to_string(v.ServicePackMajor) + "." + std::to_string(v.ServicePackMinor);
    return out;
}

std::string LanguageNameOfLocale(const std::string& localeName) {
    const std::string base = LocaleBase(localeName);
    if (base.empty() || base == "C" || base == "POSIX")
        return "C";
    const QLocale locale(QString::fromLatin1(base.c_str()));
    if (locale.language() == QLocale::C)
        return base;
    const QString language = locale.nativeLanguageName();
    const QString territory = locale.nativeTerritoryName();
    if (territory.isEmpty())
        return language.toStdString();
    return (language + QStringLiteral(" (") + territory + QStringLiteral(")")).toStdString();
}

std::string GetSystemLanguage(const SystemRoots& roots) {
    try {
        for (const char* file : {"etc/default/locale", "etc/locale.conf"}) {
            const auto text = ReadSystemFile(roots, file);
            if (!text)
                continue;
            const auto values = ParseAssignments(*text);
            if (const auto it = values.find("LANG"); it != values.end() && !it->second.empty())
                return LanguageNameOfLocale(it->second);
        }
        return "C";
    } catch (...) {
        return {};
    }
}

bool IsGermanLocaleName(std::string_view localeName) {
    const std::string base = LocaleBase(localeName);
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
        const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
        std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d %s", d.month(), d.day(), d.year(), hour12,
                      t.minute(), t.second(), t.hour() < 12 ? "am" : "pm");
    }
    return text;
}

std::string GetDateTimeText() {
    try {
        return FormatDateTimeText(QDateTime::currentDateTime(), IsGermanLocale());
    } catch (...) {
        return {};
    }
}

std::string GetSpecialFolder(SpecialFolder folder) {
    try {
        QStandardPaths::StandardLocation location = QStandardPaths::DocumentsLocation;
        switch (folder) {
        case SpecialFolder::Documents: location = QStandardPaths::DocumentsLocation; break;
        case SpecialFolder::Desktop: location = QStandardPaths::DesktopLocation; break;
        case SpecialFolder::AppData: location = QStandardPaths::GenericDataLocation; break;
        }
        return QFile::encodeName(QStandardPaths::writableLocation(location)).toStdString();
    } catch (...) {
        return {};
    }
}

}  // namespace tf
