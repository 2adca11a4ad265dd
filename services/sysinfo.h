#pragma once
#include <QDateTime>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/cpu_memory.h"
#include "services/file_owner.h"
#include "platform/system_roots.h"
#include "services/version_info.h"

namespace tf {

// ---- Operating system -------------------------------------------------------------------

// What the running system is, read once at start by InitOSInfo.
struct OSInfo {
    std::string DetectedOSName;    // e.g. "Debian GNU/Linux 12 (bookworm)"
    int32_t OSPlatform = 0;        // 1 the 9x family, 2 the NT family (this platform), 0 unknown
    std::string OSVersionNumber;   // kernel major.minor.patch, e.g. "6.1.0"
    std::string ProductTypeText;   // the distribution's variant, often empty
    std::string ServicePackText;   // always empty here
    std::string OSRegisteredOwner; // the current user's full name, else the login name
    std::string OSRegisteredOrganization;
};

// Reads the system below Roots: os-release (etc/, then usr/lib/), the kernel release
// (proc/sys/kernel/osrelease, else uname) and the current user's account.
OSInfo ReadOSInfo(const SystemRoots& roots = {});
// Fills the process-wide record; the main window calls it once at start.
void InitOSInfo(const SystemRoots& roots = {});
const OSInfo& CurrentOSInfo();

std::string GetOSName();
// Name + " " + service pack; the blank stays when there is no service pack.
std::string GetOSDescription();
std::string OSDescription(const std::string& name, const std::string& servicePack);
std::string GetServicePackText();
std::string GetProductTypeText();
std::string GetRegisteredOwner();
std::string GetRegisteredOrganization();

// The Windows-family questions other code branches on have fixed answers on this platform.
bool OSIsNT();
bool IsVistaOrLater();
bool IsWinXP();
bool IsWin2000();
bool IsWinServer2003();
bool IsWinME();
bool IsSafeMode();
// The program runs as x86-64 code.
bool IsX64();

// ---- Windows version rules, kept as pure functions over a reported version ------------

enum : int32_t { VER_PLATFORM_WIN32_WINDOWS = 1, VER_PLATFORM_WIN32_NT = 2 };
enum : uint8_t { VER_NT_WORKSTATION = 1, VER_NT_DOMAIN_CONTROLLER = 2, VER_NT_SERVER = 3 };

struct OSVersionRecord {
    bool Readable = true;  // false when the system refused to report its version
    int32_t PlatformId = 0;
    uint32_t Major = 0;
    uint32_t Minor = 0;
    uint32_t Build = 0;
    std::string CSDVersion;    // the service-pack string
    bool Extended = true;      // the extended fields below were reported
    uint16_t ServicePackMajor = 0;
    uint16_t ServicePackMinor = 0;
    uint16_t SuiteMask = 0;
    uint8_t ProductType = 0;
    bool MediaCenter = false;  // system metric SM_MEDIACENTER > 0
    bool ServerR2 = false;     // system metric SM_SERVERR2 > 0
    bool X64 = false;          // processor architecture AMD64 as reported to the program
};

// The kind (-1 to 19) of a reported version; -1 for anything not known.
int32_t DetectOS(const OSVersionRecord& version);
// The name of a kind; "Unbekanntes System!" for -1 and any kind not known, empty for kind 10.
std::string OSKindName(int32_t kind);
// Major, minor and the low 16 bits of the build joined by points.
std::string OSVersionNumberText(const OSVersionRecord& version);

struct ProductTypeTexts {
    std::string ProductTypeText;
    std::string ServicePackText;
};
// NT family with the extended fields only; nothing otherwise (stored texts then stay as they were).
std::optional<ProductTypeTexts> ProductTypeOf(const OSVersionRecord& version);

// ---- Language and date --------------------------------------------------------------------

// The system's default language in its own words, e.g. "Deutsch (Deutschland)", from the
// system locale file (etc/default/locale, else etc/locale.conf); "C" when none is set.
std::string GetSystemLanguage(const SystemRoots& roots = {});
// The language and region of a locale name such as "de_AT.UTF-8", in its own words.
std::string LanguageNameOfLocale(const std::string& localeName);

// The user's formats are German of Germany, Switzerland, Austria, Luxembourg or Liechtenstein.
// Reads LC_ALL, then LC_TIME, then LANG; false when none is set.
bool IsGermanLocale();
bool IsGermanLocaleName(std::string_view localeName);

// The current date and time: "dd.mm.yyyy hh:mm:ss" for German users, else
// "mm/dd/yyyy hh:mm:ss am" on a 12-hour clock. Empty on failure.
std::string GetDateTimeText();
std::string FormatDateTimeText(const QDateTime& time, bool german);

// ---- Special folders -----------------------------------------------------------------------

enum class SpecialFolder {
    Documents,  // the user's documents
    Desktop,
    AppData,    // the user's application-data root (~/.local/share)
};

// The folder's path without a trailing "/", as bytes for the file system; empty when it has none.
std::string GetSpecialFolder(SpecialFolder folder);

}  // namespace tf
