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
    std::string OSVersionNumber;   // kernel major.minor.patch, e.g. "6.1.0"
    std::string ProductTypeText;   // the distribution's variant, often empty
    std::string ServicePackText;   // always empty here
    std::string OSRegisteredOwner; // the current user's full name, else the login name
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
std::string GetProductTypeText();
std::string GetRegisteredOwner();

// The name of a system that tells nothing about itself.
inline constexpr const char* kUnknownSystemName = "Unbekanntes System!";

// The Windows-family questions the preferences still branch on have fixed answers on this platform.
bool IsVistaOrLater();
bool IsWinXP();
bool IsWin2000();
bool IsWinServer2003();
bool IsSafeMode();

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
