/*
 * Checks the text helpers of the archive dialog: elapsed time, drive entries, file masks, paths
 * and generated file names.
 */
#include <gtest/gtest.h>

#include "results/archive/archive_dialog_logic.h"

namespace tf {
namespace {

TEST(ArchiveDialogLogic, ElapsedTimeDrivesAndMasks) {
    EXPECT_EQ(FormatElapsed(0), "00:00:00");
    // Milliseconds are cut, not rounded: 187999 ms is still 3 minutes and 7 seconds.
    EXPECT_EQ(FormatElapsed(3 * 60000 + 7 * 1000 + 999), "00:03:07");
    EXPECT_EQ(FormatElapsed(int64_t{100} * 3600000 + 1000), "100:00:01");  // three hour digits
    EXPECT_EQ(FormatElapsed(-1), "");

    using K = Volume::Kind;
    // A removable drive shows no label, even when it has one; a network drive shows its share, or
    // empty brackets without one.
    EXPECT_EQ(DriveEntryText({"/media/stick/", K::Removable, "STICK", ""}), "/media/stick/ ");
    EXPECT_EQ(DriveEntryText({"/", K::Fixed, "", ""}), "/ []");  // no label: empty brackets
    EXPECT_EQ(DriveEntryText({"/home/", K::Fixed, "Home Disk", ""}), "/home/ [Home Disk]");
    EXPECT_EQ(DriveEntryText({"/media/cd/", K::CdRom, "DVD 1", ""}), "/media/cd/ [DVD 1]");
    EXPECT_EQ(DriveEntryText({"/mnt/music/", K::Network, "", "//srv/music"}), "/mnt/music/ //srv/music");
    EXPECT_EQ(DriveEntryText({"/mnt/x/", K::Network, "", ""}), "/mnt/x/ []");

    EXPECT_EQ(SplitMasks("*.sqx"), std::vector<std::string>{"*.sqx"});
    // The semicolon at the end adds no empty mask.
    EXPECT_EQ(SplitMasks("*.sqx; *.exe;"), (std::vector<std::string>{"*.sqx", "*.exe"}));
    EXPECT_EQ(SplitMasks(""), std::vector<std::string>{"*"});
    EXPECT_EQ(ChooserPath("/b", "a.sqx"), "/b/a.sqx");
    EXPECT_EQ(ChooserPath("/b/", "a.sqx"), "/b/a.sqx");

    const QDateTime morning(QDate(2026, 12, 17), QTime(9, 5, 1));
    // The mask supplies the extension; the language number picks wording, date order and clock
    // style, with no colon in the name.
    EXPECT_EQ(GeneratedArchiveFileName(2, morning, "*.sqx"), "Backup of Tandriflex - 12-17-2026 at 09 05 01 AM.sqx");
    EXPECT_EQ(GeneratedArchiveFileName(1, morning, "*.exe"), "Datensicherung von Tandriflex - 17-12-2026 um 09.05.01.exe");
}

}  // namespace
}  // namespace tf
