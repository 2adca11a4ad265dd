#include "services/format_settings.h"

namespace tf {

FormatSettings GermanFormatSettings() { return FormatSettings{}; }

FormatSettings EnglishFormatSettings() {
    FormatSettings s;
    s.ThousandSeparator = ',';
    s.DecimalSeparator = '.';
    s.DateSeparator = '/';
    s.TimeSeparator = ':';
    s.ShortDateFormat = "MM/dd/yyyy";
    s.LongDateFormat = "dddd, MMMM d, yyyy";
    s.ShortTimeFormat = "h:mm AP";
    s.LongTimeFormat = "h:mm:ss AP";
    s.CurrencyString = "$";
    s.ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    s.LongMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                        "July",    "August",   "September", "October", "November", "December"};
    s.ShortDayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    s.LongDayNames = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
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
