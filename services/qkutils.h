#pragma once
#include "platform/move_file.h"
#include <QDate>
#include <cstdint>
#include <string>

namespace tf {

class PowerOff;

// Decimal digits of Value with Separator between groups of three, at most four separators
// (from 10^15 on the first group is longer); values below 1000, negative ones included, stay ungrouped.
std::string FormatThousands(const std::string& separator, int64_t value);
// The same with the thousands separator of the formats in force, for figures a window shows.
std::string FormatThousandsShown(int64_t value);

// "TRUE" or "FALSE".
std::string BoolToText(bool value);

// True when the session runs under a desktop that themes its windows (XDG_CURRENT_DESKTOP is set).
bool ThemesActive();
// Documents are written as RTF by our own writer, so a word processor is always "there".
bool WordInstalled();
// A spreadsheet program is on PATH.
bool ExcelInstalled();

// "Now" (exactly) is today; any other text is read in the current short date format.
// Gives dd + Separator + mm + Separator + the year, or "-" when the text is no date.
std::string DateToDMYText(const std::string& dateText, const std::string& separator);
std::string DateToDMYText(const QDate& date, const std::string& separator);

// Deletes the object and leaves the pointer null; nothing happens for null.
template <typename T>
void FreeAndNilObject(T*& object) {
    T* old = object;
    object = nullptr;
    delete old;
}

// Folder of the running executable with a trailing "/"; empty when it cannot be found.
std::string GetProgramDir();

// Exit flags of ShutdownWindows; none of them forces programs to close.
enum ExitFlag : unsigned { EwxShutdown = 1, EwxReboot = 2, EwxPowerOff = 8 };

// Powers the computer off (EwxShutdown or EwxPowerOff) or restarts it (EwxReboot) through Power.
// True when the system accepted the request; false when it may not or refused.
bool ShutdownWindows(unsigned flags, PowerOff& power);

// The name of the system's language (from the locale), e.g. "Deutsch (Deutschland)"; at most 49 characters.
std::string GetWindowsLanguage();

}  // namespace tf
