/*
 * Exercises small free functions by comparing their results with fixed expectations: number,
 * yes/no and date texts, an owning-pointer helper, questions about the platform, and the power-off
 * sequence. Most cases sit in tables whose rows run through one loop, with SCOPED_TRACE naming the
 * failing row. Date parsing depends on the process-wide current format, so those tests set it
 * first and put the German one back. ShutdownWindows is handed a recording fake, so nothing is
 * really switched off.
 */
#include "services/qkutils.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <optional>

#include "support/fake_power_off.h"
#include "support/fixed_clock.h"
#include "services/format_settings.h"
#include "support/scoped_env.h"
#include "support/test_env.h"

namespace tf {
namespace {

using test::MakeExecutable;
using test::ScopedEnv;

// Grouping works from the right and stops after four separators, which is why INT64_MAX keeps
// seven digits in front: 9223372.036.854.775.807.
TEST(FormatThousands, GroupsOfThree) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1.000"},
        {999999, "999.999"},
        {1234567, "1.234.567"},
        {1000000000, "1.000.000.000"},
        {-5000, "-5000"},  // negative values stay ungrouped
        {-1, "-1"},
        {1000000000000, "1.000.000.000.000"},
        {999999999999999, "999.999.999.999.999"},
        {1234567890123456, "1234.567.890.123.456"},  // the first group takes what four separators leave
        {INT64_MAX, "9223372.036.854.775.807"},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(FormatThousands(".", value), expected);
    }
    // The separator is pasted in as given, so it may be longer than one character, or empty to
    // leave the digits alone.
    EXPECT_EQ(FormatThousands(", ", 1234567), "1, 234, 567");
    EXPECT_EQ(FormatThousands("", 1234567), "1234567");
}

TEST(BoolToText, UpperCaseWords) {
    EXPECT_EQ(BoolToText(true), "TRUE");
    EXPECT_EQ(BoolToText(false), "FALSE");
}

TEST(DateToDMYText, NowAndParsedDates) {
    SetCurrentFormat(GermanFormatSettings());
    test::FixedClock clock(QDateTime(QDate(2007, 3, 5), QTime(9, 4, 5)));
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Now", ".", "05.03.2007"},
        {"Now", "-", "05-03-2007"},
        {"now", ".", "-"},  // only the exact word means today
        {"NOW", ".", "-"},
        {"15.10.2007", "/", "15/10/2007"},
        {"31.02.2007", ".", "-"},
        {"", ".", "-"},
        {"yesterday", ".", "-"},
    };
    for (const auto& [text, separator, expected] : cases) {
        SCOPED_TRACE(std::string(text) + " " + separator);
        EXPECT_EQ(DateToDMYText(text, separator), expected);
    }
    // With the month-first format 10/15/2007 parses, and the German spelling now fails and gives
    // "-".
    SetCurrentFormat(EnglishFormatSettings());
    EXPECT_EQ(DateToDMYText("10/15/2007", "."), "15.10.2007");
    EXPECT_EQ(DateToDMYText("15.10.2007", "."), "-");
    // The format outlives this test, so later ones would otherwise start with the English
    // settings.
    SetCurrentFormat(GermanFormatSettings());
}

TEST(FreeAndNilObject, DeletesOnceAndClears) {
    struct Probe {
        int* deletions;
        ~Probe() { ++*deletions; }
    };
    int deletions = 0;
    Probe* p = new Probe{&deletions};
    FreeAndNilObject(p);
    EXPECT_EQ(p, nullptr);
    // The first call left p null, so this one must not run the destructor again; the counter stays
    // at 1.
    FreeAndNilObject(p);
    EXPECT_EQ(deletions, 1);
}

TEST(GetProgramDir, FolderOfTheExecutableWithSlash) {
    const std::string expected = QCoreApplication::applicationDirPath().toStdString() + "/";
    EXPECT_EQ(GetProgramDir(), expected);
}

TEST(SystemQuestions, FixedAnswersOfThisPlatform) {
    EXPECT_TRUE(WordInstalled());
    const std::string language = GetWindowsLanguage();
    EXPECT_FALSE(language.empty());
    // Counted in QString units, not bytes, because letters such as Ö take two bytes in UTF-8.
    EXPECT_LE(QString::fromStdString(language).size(), 49);
}

TEST(SystemQuestions, ThemesFollowTheDesktopSession) {
    for (const auto& [value, expected] :
         {std::pair<std::optional<std::string>, bool>{std::nullopt, false}, {"", false}, {"GNOME", true}}) {
        SCOPED_TRACE(value.value_or("(unset)"));
        ScopedEnv env("XDG_CURRENT_DESKTOP", value);
        EXPECT_EQ(ThemesActive(), expected);
    }
}

TEST(SystemQuestions, SpreadsheetProgramOnPath) {
    test::TempDir bin;
    // PATH holds nothing but the temp folder, so programs installed on the test machine cannot
    // change the answer.
    ScopedEnv path("PATH", bin.path().string());
    EXPECT_FALSE(ExcelInstalled());
    const std::string notExecutable = bin.write("gnumeric", "#!/bin/sh\n");
    EXPECT_FALSE(ExcelInstalled());
    MakeExecutable(notExecutable);
    EXPECT_TRUE(ExcelInstalled());
}

// ---- powering off -------------------------------------------------------------------------------

TEST(ShutdownWindows, AsksBeforeItRequests) {
    using Call = test::FakePowerOff::Call;
    struct Case {
        const char* name;
        unsigned flags;
        bool allowed, accepted, expected;
        // Expected calls in order: false marks the question whether the action is allowed, true
        // the actual request. A refused question must end the sequence before any request.
        std::vector<Call> calls;
    };
    const auto off = PowerAction::PowerOff;
    const auto reboot = PowerAction::Reboot;
    const Case cases[] = {
        {"power off", EwxPowerOff, true, true, true, {{false, off}, {true, off}}},
        {"shut down", EwxShutdown, true, true, true, {{false, off}, {true, off}}},
        {"reboot", EwxReboot, true, true, true, {{false, reboot}, {true, reboot}}},
        {"not allowed", EwxPowerOff, false, true, false, {{false, off}}},
        {"request refused", EwxPowerOff, true, false, false, {{false, off}, {true, off}}},
        {"no action", 0, true, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fake per row, so calls recorded for an earlier row do not count here.
        test::FakePowerOff power;
        power.allowed = c.allowed;
        power.accepted = c.accepted;
        EXPECT_EQ(ShutdownWindows(c.flags, power), c.expected);
        // Must be an ASSERT: the loop below indexes power.calls by the expected length.
        ASSERT_EQ(power.calls.size(), c.calls.size());
        for (size_t i = 0; i < c.calls.size(); ++i) {
            EXPECT_EQ(power.calls[i].request, c.calls[i].request);
            EXPECT_EQ(power.calls[i].action, c.calls[i].action);
        }
    }
}

}  // namespace
}  // namespace tf
