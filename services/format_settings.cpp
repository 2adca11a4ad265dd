#include "services/format_settings.h"

namespace tf {

FormatSettings GermanFormatSettings() { return FormatSettings{}; }

FormatSettings EnglishFormatSettings() {
    FormatSettings s;
    s.ThousandSeparator = ',';
    s.DecimalSeparator = '.';
    s.ShortDateFormat = "MM/dd/yyyy";
    s.LongTimeFormat = "h:mm:ss AP";
    return s;
}

namespace {
FormatSettings& Current() {
    static FormatSettings settings;
    return settings;
}
}  // namespace

const FormatSettings& CurrentFormat() { return Current(); }
void SetCurrentFormat(const FormatSettings& settings) { Current() = settings; }

}  // namespace tf
