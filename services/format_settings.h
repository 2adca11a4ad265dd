#pragma once
#include <string>

namespace tf {

// Number and date formats that switch with the user-interface language.
struct FormatSettings {
    char ThousandSeparator = '.';
    char DecimalSeparator = ',';
    std::string ShortDateFormat = "dd.MM.yyyy";  // QDateTime pattern
    std::string LongTimeFormat = "HH:mm:ss";     // QDateTime pattern
};

FormatSettings GermanFormatSettings();
FormatSettings EnglishFormatSettings();

// The formats in force; the language service switches them.
const FormatSettings& CurrentFormat();
void SetCurrentFormat(const FormatSettings& settings);

}  // namespace tf
