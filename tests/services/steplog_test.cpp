/*
 * Checks the step log, first the layout of a single line and then the file behind it. WriteStepLog
 * takes the switch, the file name and the last line from one shared state reached through
 * StepLog(), and the time stamp from the clock and the current date format. The fixture resets
 * that state around each test and fixes the clock, so whole lines can be compared.
 */
#include "services/steplog.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "support/fixed_clock.h"
#include "platform/file_reader.h"
#include "services/format_settings.h"
#include "support/test_env.h"

namespace tf {
namespace {

// Day, month and hour have one digit, so the expected stamps show whether a format pads: 09:04:05
// in German, 9:04:05 AM in English.
const QDateTime kMoment(QDate(2007, 3, 5), QTime(9, 4, 5));

// The unit is right-aligned to ten characters and the step to five, a minus sign included. Data
// follows "data:" directly, except that a lone "-" gets a blank before it; "--" does not.
TEST(StepLogLine, LayoutOfTheFields) {
    struct Case {
        const char* unit;
        int32_t step;
        const char* data;
        const char* expected;
    };
    const Case cases[] = {
        {"main", 93, "Save version number", "T , [      main] , [   93] , data:Save version number"},
        {"main", 89, "-", "T , [      main] , [   89] , data: -"},
        {"job", 1, "", "T , [       job] , [    1] , data:"},
        {"search", 7, "--", "T , [    search] , [    7] , data:--"},
        {"search", 7, " -", "T , [    search] , [    7] , data: -"},
        {"ref_form10", 12345, "x", "T , [ref_form10] , [12345] , data:x"},
        // longer names and numbers widen their fields instead of being cut
        {"a_long_unit_name", 1234567, "x", "T , [a_long_unit_name] , [1234567] , data:x"},
        {"main", -12, "x", "T , [      main] , [  -12] , data:x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatStepLogLine("T", c.unit, c.step, c.data), c.expected);
    }
}

class StepLogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetCurrentFormat(GermanFormatSettings());
        // The state is shared by the whole process, so a switch or last line from another test
        // would carry over.
        StepLog() = StepLogState{};
        StepLog().StepLogFile = dir.folder() + "_Steplog.log";
    }
    void TearDown() override {
        StepLog() = StepLogState{};
        SetCurrentFormat(GermanFormatSettings());
    }
    std::string FileText() const {
        std::string text;
        EXPECT_TRUE(ReadWholeFileText(StepLog().StepLogFile, text));
        return text;
    }

    test::TempDir dir;
    test::FixedClock clock{kMoment};
};

TEST_F(StepLogFileTest, OffTouchesNoFileAndKeepsLastStep) {
    StepLog().LastStep = "older line";
    WriteStepLog("main", 1, "-");
    EXPECT_FALSE(std::filesystem::exists(StepLog().StepLogFile));
    EXPECT_EQ(StepLog().LastStep, "older line");
}

TEST_F(StepLogFileTest, AppendsOneCrlfLinePerCallAndKeepsTheLast) {
    StepLog().StepLogOn = true;
    WriteStepLog("main", 93, "Save version number");
    WriteStepLog("main", 89, "-");
    EXPECT_EQ(FileText(),
              "05.03.2007 09:04:05 , [      main] , [   93] , data:Save version number\r\n"
              "05.03.2007 09:04:05 , [      main] , [   89] , data: -\r\n");
    // The remembered line has no CRLF; the line end belongs to the file alone.
    EXPECT_EQ(StepLog().LastStep, "05.03.2007 09:04:05 , [      main] , [   89] , data: -");
}

TEST_F(StepLogFileTest, DateAndTimeFollowTheCurrentFormats) {
    SetCurrentFormat(EnglishFormatSettings());
    StepLog().StepLogOn = true;
    WriteStepLog("inis", 3, "-");
    EXPECT_EQ(FileText(), "03/05/2007 9:04:05 AM , [      inis] , [    3] , data: -\r\n");
}

TEST_F(StepLogFileTest, KeepsEarlierContentAndEndsAnUnfinishedLastLine) {
    // Rereading the file as lines and writing it back would end the last line; appending must too.
    dir.write("_Steplog.log", "earlier run\r\nunfinished");
    StepLog().StepLogOn = true;
    WriteStepLog("job", 5, "Load");
    EXPECT_EQ(FileText(), "earlier run\r\nunfinished\r\n05.03.2007 09:04:05 , [       job] , [    5] , data:Load\r\n");
}

// Tries a file in a folder that does not exist and a path that is a folder itself. Neither may
// raise an error, and LastStep must still be updated.
TEST_F(StepLogFileTest, UnwritablePlaceLosesOnlyTheLine) {
    StepLog().StepLogOn = true;
    for (const std::string& file : {dir.folder() + "missing/_Steplog.log", dir.folder(), std::string()}) {
        SCOPED_TRACE(file);
        StepLog().StepLogFile = file;
        // The expected line is the same in each round, so a leftover from the previous one would
        // hide a missing update.
        StepLog().LastStep.clear();
        WriteStepLog("main", 1, "x");
        EXPECT_EQ(StepLog().LastStep, "05.03.2007 09:04:05 , [      main] , [    1] , data:x");
    }
    // The writer must not create the missing folder on its own.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

}  // namespace
}  // namespace tf
