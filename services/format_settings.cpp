/*
 * Supplies complete sets of number and date formats and keeps the one the program currently uses.
 * The German set is the struct's own defaults, the English one overwrites them, and the system set
 * starts from the English one and replaces what the environment's locales can tell. Callers read
 * the shared set through CurrentFormat, and nothing changes there until SetCurrentFormat copies a
 * new set in.
 */
#include "services/format_settings.h"

#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <cstdlib>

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

// The locale a category of the environment names, by the rules of setlocale: LC_ALL first.
std::string LocaleName(const char* category) {
    for (const char* name : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return {};
}

// "en_GB" of "en_GB.UTF-8" or "de_DE@euro".
std::string LocaleBase(const std::string& name) { return name.substr(0, name.find_first_of(".@")); }

// An empty name, meaning that no variable was set, counts as the C locale too, and so does C.UTF-8
// once its encoding is cut off.
bool IsCLocale(const std::string& name) {
    const std::string base = LocaleBase(name);
    return base.empty() || base == "C" || base == "POSIX";
}

// A separator as one plain character: a non-ASCII one (a no-break space) becomes a blank.
char PlainSeparator(const QString& text, char fallback) {
    if (text.isEmpty())
        return fallback;
    const char16_t c = text.front().unicode();
    if (c == 0xA0 || c == 0x202F)
        return ' ';
    return c < 0x80 ? static_cast<char>(c) : fallback;
}

// The first character of a pattern that is no pattern letter.
char SeparatorOf(const QString& pattern, char fallback) {
    // Takes '/' from dd/MM/yyyy and '.' from d. M. yyyy; a pattern of letters and blanks alone
    // gives the fallback.
    for (const QChar c : pattern)
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return PlainSeparator(QString(c), fallback);
    return fallback;
}

}  // namespace

FormatSettings SystemFormatSettings() {
    // Whatever the locales do not replace below stays English: the long date format, the month and
    // day names and the currency sign.
    FormatSettings s = EnglishFormatSettings();
    const std::string timeName = LocaleName("LC_TIME");
    if (!IsCLocale(timeName)) {
        const QLocale time(QString::fromStdString(LocaleBase(timeName)));
        const QString shortDate = time.dateFormat(QLocale::ShortFormat);
        // The long time format without its time zone, which the dates shown here do not carry.
        QString longTime = time.timeFormat(QLocale::LongFormat);
        // Turns h:mm:ss AP t into h:mm:ss AP, and takes a bracketed (t) away with its brackets.
        longTime.remove(QRegularExpression(QStringLiteral("\\s*\\(?t+\\)?")));
        s.ShortDateFormat = shortDate.toStdString();
        s.LongTimeFormat = longTime.trimmed().toStdString();
        s.ShortTimeFormat = time.timeFormat(QLocale::ShortFormat).toStdString();
        s.DateSeparator = SeparatorOf(shortDate, s.DateSeparator);
        s.TimeSeparator = SeparatorOf(longTime, s.TimeSeparator);
    }
    // Numbers are looked up apart from dates, so LC_TIME=en_GB with LC_NUMERIC=de_DE mixes British
    // dates with German separators, unless LC_ALL overrides both.
    const std::string numericName = LocaleName("LC_NUMERIC");
    if (!IsCLocale(numericName)) {
        const QLocale numbers(QString::fromStdString(LocaleBase(numericName)));
        s.ThousandSeparator = PlainSeparator(numbers.groupSeparator(), s.ThousandSeparator);
        s.DecimalSeparator = PlainSeparator(numbers.decimalPoint(), s.DecimalSeparator);
    }
    return s;
}

namespace {
FormatSettings& Current() {
    // Built on the first call, so other static objects can use it while starting up; it holds the
    // German defaults until the first SetCurrentFormat.
    static FormatSettings settings;
    return settings;
}
}  // namespace

const FormatSettings& CurrentFormat() { return Current(); }
void SetCurrentFormat(const FormatSettings& settings) { Current() = settings; }

}  // namespace tf
