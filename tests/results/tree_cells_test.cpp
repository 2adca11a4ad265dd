/*
 * Checks the texts and looks of the result tree's cells: how a day number becomes a date text,
 * what the columns show for file and group nodes, and when a path turns red or carries the system
 * image. It also covers which extensions count as important and the questions asked about marked
 * files that have them. The date and extension tests pass plain values to free functions, while
 * the cell tests share a fixture that fills a tree before each test. The warning test builds its
 * own tree, because it changes check states and scripts the answers.
 */
#include "results/tree_cells.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace tf {
namespace {

TEST(TreeCells, DateTextShowsTheTimeUnlessItIsMidnight) {
    const FormatSettings german = GermanFormatSettings();
    const FormatSettings english = EnglishFormatSettings();
    struct Case {
        double days;
        const FormatSettings& format;
        const char* text;
    };
    // The whole part counts days from 30.12.1899 and the fraction is the time of day:
    // 0.716666666667 of 24 hours is 17.2 hours, so 17:12:00. 0.71484375 is 61762.5 seconds and
    // shows as 17:09:22, so the half second is dropped, not rounded up. 0.9999999999 lies about 9
    // microseconds before midnight and must become the next day without a time. NaN and a number
    // far beyond the calendar give an empty text.
    const Case cases[] = {
        {38344.716666666667, german, "23.12.2004 17:12:00"},
        {38344.716666666667, english, "12/23/2004 5:12:00 PM"},
        {38344.0, german, "23.12.2004"},
        {38344.71484375, german, "23.12.2004 17:09:22"},  // what a single in the saved file gives
        {38344.9999999999, german, "24.12.2004"},          // rounds up into the next midnight
        {0.0, german, "30.12.1899"},
        {-1.25, german, "29.12.1899 06:00:00"},             // before the epoch the time still runs forward
        {std::nan(""), german, ""},
        {1e300, german, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateText(c.days, c.format), c.text);
    }
}

// The dates are written without asking Qt each time; what they show must be exactly what Qt's
// formats give, for the formats read directly and for those left to Qt.
TEST(TreeCells, DateTextWritesEveryFormatAsQtDoes) {
    // Each date format is paired with each time format, 100 pairs in all. Besides plain numbers
    // they hold day and month names, quoted text, AM/PM in both cases, milliseconds and odd
    // repeats such as yyyyy and HHH.
    const char* const dateFormats[] = {"dd.MM.yyyy", "M/d/yyyy", "d.M.yy", "yyyy-MM-dd", "dd/MM/yyyy",
                                       "dddd, d. MMMM yyyy", "d MMM yyyy", "'Tag' d", "yyyyy", "ddd.MM"};
    const char* const timeFormats[] = {"HH:mm:ss", "h:mm:ss AP", "h:mm:ss ap", "H:m:s", "hh.mm.ss",
                                       "HH:mm:ss t", "h:mm:ss A", "HH:mm:ss.zzz", "hh 'Uhr'", "HHH"};
    // Whole seconds on days from year 1 to 9999, with the hours of both halves of a day.
    std::mt19937 random(7);
    std::uniform_int_distribution<qint64> anyDay(QDate(1, 1, 2).toJulianDay(), QDate(9999, 12, 31).toJulianDay());
    std::uniform_int_distribution<int> anySecond(0, 86399);
    // Fixed moments for the edges that random draws would hardly hit: the epoch at midnight, one
    // second past midnight, noon, both ends of the day range and the day before the epoch.
    std::vector<std::pair<QDate, QTime>> moments = {{QDate(1899, 12, 30), QTime(0, 0)}, {QDate(2004, 12, 23), QTime(0, 0, 1)},
                                                    {QDate(2004, 12, 23), QTime(12, 0)}, {QDate(1, 1, 2), QTime(13, 5, 9)},
                                                    {QDate(9999, 12, 31), QTime(23, 59, 59)}, {QDate(1899, 12, 29), QTime(6, 0)}};
    for (int i = 0; i < 300; ++i)
        moments.emplace_back(QDate::fromJulianDay(anyDay(random)), QTime::fromMSecsSinceStartOfDay(anySecond(random) * 1000));
    for (const char* dateFormat : dateFormats)
        for (const char* timeFormat : timeFormats) {
            FormatSettings format = GermanFormatSettings();
            format.ShortDateFormat = dateFormat;
            format.LongTimeFormat = timeFormat;
            for (const auto& [date, time] : moments) {
                // Before 1899-12-30 the time of day counts forward from the day's midnight.
                const qint64 day = QDate(1899, 12, 30).daysTo(date);
                const double fraction = time.msecsSinceStartOfDay() / 86400000.0;
                // Before the epoch the fraction is subtracted, so its size and not its sign is the
                // time: 29.12.1899 06:00 is day -1 with 0.25, giving -1.25. Adding it would give
                // -0.75, whose whole part is day 0.
                const double days = static_cast<double>(day) + (day < 0 ? -fraction : fraction);
                std::string expected = date.toString(QString::fromUtf8(dateFormat)).toStdString();
                // At midnight the expected text is the date alone, without even the separating
                // space.
                if (time != QTime(0, 0))
                    expected += " " + time.toString(QString::fromUtf8(timeFormat)).toStdString();
                // ASSERT ends the test at the first mismatch; with over 30,000 comparisons, one
                // broken format would otherwise flood the output.
                ASSERT_EQ(DateText(days, format), expected) << dateFormat << " | " << timeFormat << " | " << days;
            }
        }
}

class CellsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto folders = std::make_shared<FolderTable>();
        // Four slots, but only three get a path. Slot 3 stays empty and 99 lies beyond the table,
        // so both ways for a folder not to resolve are covered.
        folders->Reset(4);
        folders->SetSlot(0, "/home/anna/");
        folders->SetSlot(1, "/proc/1/");
        folders->SetSlot(2, "/mnt/usb/.Trash-1000/files/");
        std::vector<TreeGroup> groups(1);
        groups[0].Node.Data.Checksum = "0CC175B9";
        for (const int32_t folder : {0, 1, 2, 3, 99}) {
            TreeNode n;
            n.Data = Datei{"f" + std::to_string(folder), folder, 1234567, "0CC175B9", 38344.5};
            n.CheckType = kCheckTypeCheckBox;
            groups[0].Children.push_back(n);
        }
        TreeUpdateBlock block(tree);
        tree.Replace(groups, folders);
    }
    // The file node whose folder slot is Folder (the sort moved the ones that do not resolve first).
    NodeRef FileIn(int32_t folder) const {
        for (int32_t i = 0; i < tree.ChildCount(0); ++i)
            if (tree.Node({0, i})->Data.FolderIndex == folder)
                return {0, i};
        // Reached only for a slot that no child has; the tests ask only for the five slots SetUp
        // adds.
        return kNoNode;
    }

    ResultTree tree;
    // /mnt/usb is listed as a mount point, so slot 2 is a trash folder at the top of a mounted
    // volume, distinct from the home trash given here.
    FolderMarks marks{MountTable({"/", "/mnt/usb"}), "/home/anna/.local/share/Trash/"};
};

TEST_F(CellsTest, TextsOfFileAndGroupNodes) {
    const FormatSettings german = GermanFormatSettings();
    const NodeRef home = FileIn(0);
    EXPECT_EQ(CellText(tree, home, ColName, german), "f0");
    // Plain digits, with no thousands separators even under the German format.
    EXPECT_EQ(CellText(tree, home, ColSize, german), "1234567");
    EXPECT_EQ(CellText(tree, home, ColPath, german), "/home/anna/");
    EXPECT_EQ(CellText(tree, home, ColDate, german), "23.12.2004 12:00:00");
    EXPECT_EQ(CellText(tree, FileIn(99), ColPath, german), "");  // outside the table: an empty folder
    EXPECT_EQ(CellText(tree, FileIn(3), ColPath, german), "");   // an empty slot
    // A child index of -1 addresses the group itself, which shows its checksum in the name column
    // and nothing in the others.
    for (const int column : {ColName, ColSize, ColPath, ColDate})
        EXPECT_EQ(CellText(tree, {0, -1}, column, german), column == ColName ? "0CC175B9" : "");
}

TEST_F(CellsTest, ProtectedFoldersAreRedOnlyWithProtectionOffAndSystemFoldersCarryTheImage) {
    struct Case {
        int32_t folder;
        bool protectionOn;
        CellColor color;
        bool image;
    };
    // Red needs both a protected folder and protection switched off, while the image depends on
    // the folder alone: /proc/1/ keeps it either way, and the trash in slot 2 turns red without
    // it.
    const Case cases[] = {
        {1, false, CellColor::Red, true},    {1, true, CellColor::Black, true},
        {2, false, CellColor::Red, false},   {2, true, CellColor::Black, false},
        {0, false, CellColor::Black, false}, {3, false, CellColor::Black, false},
        {99, false, CellColor::Black, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.folder) + (c.protectionOn ? " on" : " off"));
        const CellLook look = CellLookOf(tree, FileIn(c.folder), ColPath, c.protectionOn, marks);
        EXPECT_EQ(look.Color, c.color);
        EXPECT_EQ(look.Bold, c.color == CellColor::Red);
        EXPECT_EQ(look.SystemImage, c.image);
    }
    // The red is confined to the path column: for the same file, still with protection off, the
    // size is navy and bold and the name black.
    const CellLook size = CellLookOf(tree, FileIn(1), ColSize, false, marks);
    EXPECT_EQ(size.Color, CellColor::Navy);
    EXPECT_TRUE(size.Bold);
    EXPECT_EQ(CellLookOf(tree, FileIn(1), ColName, false, marks).Color, CellColor::Black);
    EXPECT_FALSE(marks.IsProtected(""));
    EXPECT_FALSE(marks.IsSystemFolder(""));
}

TEST(TreeCells, ImportantExtensions) {
    // Case is ignored, and only a dot in the file name counts, not one in a folder. A shortened
    // extension such as .d, .sy or a bare dot matches, but a longer one such as .dlls does not.
    const std::pair<const char*, bool> cases[] = {
        {"/x/driver.sys", true}, {"/x/LIB.DLL", true}, {"/x/boot.ini", true}, {"/x/notes.d", true},
        {"/x/a.sy", true},       {"/x/readme", false}, {"/x/a.txt", false},   {"/x.dll/readme", false},
        {"/x/a.", true},         {"/x/.drv", true},    {"/x/a.dlls", false},
    };
    for (const auto& [path, important] : cases)
        EXPECT_EQ(IsImportantExtension(path), important) << path;
}

TEST(TreeCells, WarningAsksAboutMarkedFilesOnlyAndStopsWhenTurnedOff) {
    auto folders = std::make_shared<FolderTable>();
    folders->RegisterFolder("/w/");
    std::vector<TreeGroup> groups(1);
    const auto add = [&](const char* name, uint8_t state, bool disabled) {
        TreeNode n;
        n.Data = Datei{name, 0, 1, "C", 0};
        n.CheckType = disabled ? kCheckTypeNone : kCheckTypeCheckBox;
        n.CheckState = state;
        if (disabled)
            n.States |= NodeDisabled;
        groups[0].Children.push_back(n);
    };
    // The order matters: the checks below address these files by index, from handled.dll at 0 to
    // b.dll at 5.
    add("handled.dll", kChecked, true);
    add("driver.sys", kChecked, false);
    add("plain.txt", kChecked, false);
    add("unchecked.dll", kUnchecked, false);
    add("a.dll", kChecked, false);
    add("b.dll", kChecked, false);
    ResultTree tree;
    tree.Replace(groups, folders);

    struct Questions final : ImportantExtensionQuestions {
        std::vector<std::string> asked;
        // One answer per expected question. No for driver.sys, then keep asking; yes for a.dll,
        // then stop asking, which is why b.dll is never reached.
        std::vector<bool> keepAnswers{false, true}, againAnswers{true, false};
        bool KeepMarked(const std::string& path) override {
            asked.push_back(path);
            // front() of a vector<bool> is a proxy for the stored bit, so the value is copied to a
            // plain bool before erase moves the next answer into its place.
            const bool keep = keepAnswers.front();
            keepAnswers.erase(keepAnswers.begin());
            return keep;
        }
        bool AskAgain() override {
            const bool again = againAnswers.front();
            againAnswers.erase(againAnswers.begin());
            return again;
        }
    } questions;
    std::vector<std::string>& asked = questions.asked;
    bool on = true;
    EXPECT_TRUE(WarnImportantExtensions(tree, on, questions));
    EXPECT_FALSE(on);
    EXPECT_EQ(asked, (std::vector<std::string>{"/w/driver.sys", "/w/a.dll"}));
    EXPECT_EQ(tree.Node({0, 1})->CheckState, kUnchecked);  // driver.sys: answered No
    EXPECT_EQ(tree.Node({0, 4})->CheckState, kChecked);    // a.dll kept
    EXPECT_EQ(tree.Node({0, 5})->CheckState, kChecked);    // b.dll never asked about

    asked.clear();
    // The switch is still off from the first run, so this call returns false without asking
    // anything.
    EXPECT_FALSE(WarnImportantExtensions(tree, on, questions));
    EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace tf
