/*
 * Checks how cell texts are escaped for the export formats and how dates and file names are
 * written. The escapers take UTF-8 and return bytes in the target's encoding, so the expected
 * strings hold raw Latin-1 or Windows-1252 bytes where the format uses them.
 */
#include <gtest/gtest.h>

#include "results/export/export_escape.h"
#include "results/export/export_names.h"
#include "services/format_settings.h"

namespace tf {
namespace {

struct EscapeCase {
    const char* name;
    std::string text;
    std::string expected;
};

void ExpectAll(const std::vector<EscapeCase>& cases, std::string (*f)(std::string_view)) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f(c.text), c.expected);
    }
}

TEST(ExportEscape, XmlTextIsLatin1WithReferencesBeyondIt) {
    // Control byte 1 and an invalid byte both become U+FFFD, written as the reference 65533. The
    // literal is split after \x01 because the b would otherwise be read as another hex digit.
    ExpectAll({{"markup", "a & <b> c", "a &amp; &lt;b&gt; c"},
               {"umlaut as its Latin-1 byte", "M\u00FCller", "M\xFCller"},
               {"beyond Latin-1", "\u20AC \U0001F600", "&#8364; &#128512;"},
               {"no XML character", std::string("a\x01" "b", 3), "a&#65533;b"},
               {"invalid UTF-8", "a\xFF" "b", "a&#65533;b"},
               {"carriage return kept", "a\rb", "a&#13;b"}},
              &XmlText);
}

TEST(ExportEscape, XmlCDataSplitsAroundTheEndMarkerAndForeignCharacters) {
    // A section may not hold ]]>, so the marker is divided: the first section ends after ]] and
    // the next begins with >. Characters beyond Latin-1 stand between sections as references, as
    // none are resolved inside.
    ExpectAll({{"plain", "a&<b", "<![CDATA[a&<b]]>"},
               {"empty", "", "<![CDATA[]]>"},
               {"end marker", "a]]>b", "<![CDATA[a]]]]><![CDATA[>b]]>"},
               {"brackets without marker", "]] ]>", "<![CDATA[]] ]>]]>"},
               {"two markers", "]]>]]>", "<![CDATA[]]]]><![CDATA[>]]]]><![CDATA[>]]>"},
               {"beyond Latin-1", "/u/\u4E2D/", "<![CDATA[/u/]]>&#20013;<![CDATA[/]]>"},
               {"only foreign", "\u4E2D", "&#20013;"}},
              &XmlCData);
}

TEST(ExportEscape, HtmlRtfAndSeparatedFields) {
    ExpectAll({{"markup", "<a href=\"x\">&</a>", "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;"},
               {"beyond ASCII", "\u00FC\u4E2D", "&#252;&#20013;"}},
              &HtmlText);
    // RTF takes signed 16-bit numbers: U+FFFD is 65533 - 65536 = -3, and U+1F600 goes out as its
    // two surrogates. The fallback after the number is a Windows-1252 byte, or ? if there is none.
    ExpectAll({{"specials", "a\\b{c}", "a\\\\b\\{c\\}"},
               {"Windows-1252 fallback", "\u00FC\u20AC", "\\u252\\'fc\\u8364\\'80"},
               {"no fallback", "\u4E2D", "\\u20013?"},
               {"above 32767 and surrogates", "\uFFFD\U0001F600", "\\u-3?\\u-10179?\\u-8704?"},
               {"tab and controls", "a\tb\x01\n", "a\\tab b"}},
              &RtfText);

    const struct {
        const char* text;
        // A text and not a char, as the section sign takes two bytes in UTF-8.
        const char* separator;
        const char* expected;
    } fields[] = {
        {"plain", ";", "plain"},
        {"a;b", ";", "\"a;b\""},
        {"say \"hi\"", ";", "\"say \"\"hi\"\"\""},
        {"two\nlines", ";", "\"two\nlines\""},
        {"a;b", ",", "a;b"},
        {"x\u00A7y", "\u00A7", "\"x\u00A7y\""},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(SeparatedField(f.text, f.separator), f.expected);
    }
}

TEST(ExportEscape, Cp1252ReplacesWhatItLacks) {
    EXPECT_EQ(ToCp1252("\u00FC\u20AC\u4E2D"), "\xFC\x80?");
}

TEST(ExportNames, DateStampAndDateTexts) {
    const QDateTime t(QDate(2026, 12, 17), QTime(13, 45, 7));
    EXPECT_EQ(ExportDateStamp(t, true), "17-12-2026-13-45-07");
    EXPECT_EQ(ExportDateStamp(t, false), "12-17-2026-13-45-07");
    EXPECT_EQ(ExportDateStamp(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), true), "02-01-2026-03-04-05");

    // Days count from 30.12.1899 and the fraction is the time: 52215 seconds are 14 * 3600 + 30 *
    // 60 + 15, so 14:30:15.
    EXPECT_EQ(DateCellText(46086 + 52215.0 / 86400, GermanFormatSettings()), "05.03.2026 14:30:15");
    EXPECT_EQ(DateCellText(46086 + 52215.0 / 86400, EnglishFormatSettings()), "03/05/2026 2:30:15 PM");
    EXPECT_EQ(DateCellText(45659, GermanFormatSettings()), "02.01.2025");  // midnight: no time
    EXPECT_EQ(DateCellText(0, GermanFormatSettings()), "30.12.1899");

    EXPECT_EQ(ExportFileName(ExportFormat::Html, "/e", false, t, true), "/e/Results.html");
    // With the stamp flag set, the stamp replaces the name Results, and the last flag picks day or
    // month first.
    EXPECT_EQ(ExportFileName(ExportFormat::Unicode, "/e/", true, t, false), "/e/12-17-2026-13-45-07.uni");
}

}  // namespace
}  // namespace tf
