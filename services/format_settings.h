#pragma once
#include <array>
#include <string>

namespace tf {

// Number and date formats that switch with the user-interface language. Patterns are QDateTime
// patterns; names are plain texts for callers that spell dates out (Qt's own pattern names are English).
struct FormatSettings {
    char ThousandSeparator = '.';
    char DecimalSeparator = ',';
    char DateSeparator = '.';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "dd.MM.yyyy";
    std::string LongDateFormat = "dddd, d. MMMM yyyy";
    std::string ShortTimeFormat = "HH:mm";
    std::string LongTimeFormat = "HH:mm:ss";
    std::string CurrencyString = "\u20AC";
    std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "M\u00E4r", "Apr", "Mai", "Jun",
                                                "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    std::array<std::string, 12> LongMonthNames{"Januar", "Februar", "M\u00E4rz",     "April",   "Mai",      "Juni",
                                               "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    // Monday first, as QDate::dayOfWeek() - 1 indexes them.
    std::array<std::string, 7> ShortDayNames{"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    std::array<std::string, 7> LongDayNames{"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                            "Freitag", "Samstag",  "Sonntag"};
};

FormatSettings GermanFormatSettings();
// The program's English formats, as they stand where the system names no locale of its own.
FormatSettings EnglishFormatSettings();
// What the English interface shows: the system's short date and long time formats and its separators,
// from the locale of LC_ALL, else LC_TIME for dates and LC_NUMERIC for numbers, else LANG; for the
// C and POSIX locales the program's English formats.
FormatSettings SystemFormatSettings();

// The formats in force; the language service switches them.
const FormatSettings& CurrentFormat();
void SetCurrentFormat(const FormatSettings& settings);

}  // namespace tf
