/*
 * Sets the four locale variables for each row, reads the system's format settings and checks a
 * formatted date cell and both separators. The rows show the order of precedence: LC_ALL beats
 * LC_TIME and LC_NUMERIC, and LANG counts when those are absent. Dates and numbers are resolved
 * separately, so one row can mix British dates with German separators.
 */
#include <gtest/gtest.h>

#include "results/export/export_names.h"
#include "services/format_settings.h"
#include "support/scoped_env.h"

namespace tf {
namespace {

// The English interface wrote month first with a 12-hour clock whatever the system said.
TEST(SystemFormats, TheEnglishInterfaceTakesTheSystemsFormats) {
    // The whole part counts days, the fraction is the time of day: 14 * 3600 + 30 * 60 + 15 =
    // 52215 seconds of 86400.
    const double day = 46086 + 52215.0 / 86400;  // 5 March 2026, 14:30:15
    const struct Case {
        const char* name;
        const char* all;
        const char* time;
        const char* numeric;
        const char* lang;
        const char* date;  // as a date cell shows it
        // One char each, so the French no-break space is expected as a plain space.
        char thousands;
        char decimal;
    } cases[] = {
        {"C keeps the program's English formats", nullptr, "C", "C", "C.UTF-8", "03/05/2026 2:30:15 PM", ',', '.'},
        {"no locale at all", nullptr, nullptr, nullptr, nullptr, "03/05/2026 2:30:15 PM", ',', '.'},
        {"British", nullptr, "en_GB.UTF-8", "en_GB.UTF-8", nullptr, "05/03/2026 14:30:15", ',', '.'},
        {"LANG names it when nothing else does", nullptr, nullptr, nullptr, "en_GB.UTF-8", "05/03/2026 14:30:15", ',',
         '.'},
        {"German dates and numbers", nullptr, "de_DE.UTF-8", "de_DE.UTF-8", nullptr, "05.03.26 14:30:15", '.', ','},
        {"LC_ALL over the categories", "de_DE@euro", "en_GB.UTF-8", "en_GB.UTF-8", nullptr, "05.03.26 14:30:15", '.',
         ','},
        {"dates and numbers apart", nullptr, "en_GB.UTF-8", "de_DE.UTF-8", nullptr, "05/03/2026 14:30:15", '.', ','},
        {"a no-break space as separator", nullptr, "C", "fr_FR.UTF-8", nullptr, "03/05/2026 2:30:15 PM", ' ', ','},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The variables must be in place before the settings are read, and these objects live
        // until the turn ends.
        test::ScopedEnv all("LC_ALL", c.all), time("LC_TIME", c.time), numeric("LC_NUMERIC", c.numeric),
            lang("LANG", c.lang);
        const FormatSettings f = SystemFormatSettings();
        EXPECT_EQ(DateCellText(day, f), c.date);
        EXPECT_EQ(f.ThousandSeparator, c.thousands);
        EXPECT_EQ(f.DecimalSeparator, c.decimal);
    }
}

}  // namespace
}  // namespace tf
