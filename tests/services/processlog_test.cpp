/*
 * Tests the process log, a shared list of lines that starts with a three-line banner and grows by
 * one dated entry per call. WriteProcessLog and WriteProcessLogPChar add to the same list and send
 * the bare text to standard error, and SaveProcessLog writes the list to a file. The list and the
 * current format outlive a test, so the fixture resets both before and after, and a fixed clock
 * makes the dates predictable.
 */
#include "services/processlog.h"

#include <gtest/gtest.h>

#include "support/fixed_clock.h"
#include "platform/file_reader.h"
#include "services/format_settings.h"
#include "support/test_env.h"

namespace tf {
namespace {

const std::string kHashes(70, '#');
const std::string kTitle10 = "#          Process Information Tandriflex Prevalux                   #";
// One blank more on the left and one less on the right than kTitle10, so both stay 70 characters
// wide.
const std::string kTitle11 = "#           Process Information Tandriflex Prevalux                  #";

class ProcessLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetCurrentFormat(GermanFormatSettings());
        // Entries left by an earlier test would break the exact comparisons of the list, and the
        // banner would not come again.
        ProcessLog().clear();
    }
    void TearDown() override {
        ProcessLog().clear();
        SetCurrentFormat(GermanFormatSettings());
    }
};

TEST_F(ProcessLogTest, BannerComesWithTheFirstEntryOnly) {
    ASSERT_EQ(kTitle10.size(), 70u);
    ASSERT_EQ(kTitle11.size(), 70u);
    test::FixedClock clock(QDateTime(QDate(2007, 3, 5), QTime(9, 4, 5)));
    WriteProcessLog("Start");
    WriteProcessLog("Second");
    // The third line carries a line break inside its text. Together with the break added on saving
    // it makes the empty line after the banner.
    const std::vector<std::string> expected = {kHashes, kTitle10, kHashes + "\r\n", "05.03.2007 09:04:05 : Start",
                                               "05.03.2007 09:04:05 : Second"};
    EXPECT_EQ(ProcessLog(), expected);
}

TEST_F(ProcessLogTest, ZeroTerminatedRoutineShiftsTheTitle) {
    test::FixedClock clock(QDateTime(QDate(2007, 3, 5), QTime(9, 4, 5)));
    WriteProcessLogPChar("Start");
    // A null pointer counts as an empty text, so the entry is the prefix alone.
    WriteProcessLogPChar(nullptr);
    WriteProcessLog("plain");  // the banner is already there: no second one
    const std::vector<std::string> expected = {kHashes, kTitle11, kHashes + "\r\n", "05.03.2007 09:04:05 : Start",
                                               "05.03.2007 09:04:05 : ", "05.03.2007 09:04:05 : plain"};
    EXPECT_EQ(ProcessLog(), expected);
}

TEST_F(ProcessLogTest, PrefixHasLeadingZerosAndTheCurrentTimeFormat) {
    struct Case {
        QDateTime moment;
        bool english;
        const char* expected;
    };
    const Case cases[] = {
        {QDateTime(QDate(2007, 3, 5), QTime(9, 4, 5)), false, "05.03.2007 09:04:05 : "},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)), false, "31.12.2024 23:59:59 : "},
        {QDateTime(QDate(2024, 10, 9), QTime(0, 0, 0)), false, "09.10.2024 00:00:00 : "},
        // the date stays day.month.year whatever the language
        {QDateTime(QDate(2007, 3, 5), QTime(21, 4, 5)), true, "05.03.2007 9:04:05 PM : "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Set before the prefix is built, as the time part follows it: 21:04:05 becomes 9:04:05 PM
        // in English.
        SetCurrentFormat(c.english ? EnglishFormatSettings() : GermanFormatSettings());
        test::FixedClock clock(c.moment);
        EXPECT_EQ(ProcessLogPrefix(), c.expected);
    }
}

TEST_F(ProcessLogTest, TextAloneGoesToStandardError) {
    ::testing::internal::CaptureStderr();
    WriteProcessLog("Program start");
    WriteProcessLogPChar("Program end");
    // Neither banner nor date reaches standard error, and each text ends in a bare line feed,
    // unlike the lines of the saved file.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Program start\nProgram end\n");
}

TEST_F(ProcessLogTest, SaveWritesBannerEmptyLineAndEntriesWithCrlf) {
    test::TempDir dir;
    test::FixedClock clock(QDateTime(QDate(2007, 3, 5), QTime(9, 4, 5)));
    // Existing content makes the comparison below fail if saving appended to the file instead of
    // replacing it.
    const std::string file = dir.write("Tandriflex.log", "an older log that is replaced");
    WriteProcessLog("Start");
    WriteProcessLog("End");
    ASSERT_TRUE(SaveProcessLog(file));
    std::string text;
    ASSERT_TRUE(ReadWholeFileText(file, text));
    EXPECT_EQ(text, kHashes + "\r\n" + kTitle10 + "\r\n" + kHashes + "\r\n\r\n" +
                        "05.03.2007 09:04:05 : Start\r\n05.03.2007 09:04:05 : End\r\n");
    // The folder does not exist, and saving must report that with false instead of creating it.
    EXPECT_FALSE(SaveProcessLog(dir.folder() + "missing/Tandriflex.log"));
}

}  // namespace
}  // namespace tf
