/*
 * Checks how the viewer picks a view for a path, how it writes playing times and how it fits
 * pictures into its area. The choice takes two steps, from path to extension and from extension to
 * view, and the table tests each step by itself. The other tests call the helpers directly,
 * without opening a window.
 */
#include <gtest/gtest.h>

#include "viewer/dispatch.h"
#include "viewer/picture_decoder.h"
#include "viewer/tglimmo.h"

namespace pellucor {
namespace {

TEST(Dispatch, TheFirstListThatTakesTheExtensionChoosesTheView) {
    const struct {
        const char* path;
        const char* extension;
        ViewKind view;
    } cases[] = {
        {"/d/report.xlt", ".XLT", ViewKind::Browser},
        {"/d/data.csv", ".CSV", ViewKind::Text},
        {"/d/sheet.xls", ".XLS", ViewKind::Workbook},
        {"/d/photo.jpg", ".JPG", ViewKind::Picture},
        {"/d/PHOTO.JPEG", ".JPEG", ViewKind::Picture},
        {"/d/anim.gif", ".GIF", ViewKind::Image},
        {"/d/part.jp", ".JP", ViewKind::Image},    // a leading part of ".JPEG"
        {"/d/notes.h", ".H", ViewKind::Text},
        {"/d/notes.ht", ".HT", ViewKind::Text},    // a leading part of ".HTA"
        {"/d/notes.p", ".P", ViewKind::Browser},   // a leading part of ".PDF"
        {"/d/page.htm", ".HTM", ViewKind::Browser},
        {"/d/sheet.x", ".X", ViewKind::Browser},   // a leading part of ".XLT"
        {"/d/sheet.xl", ".XL", ViewKind::Browser},
        {"/d/noextension", "", ViewKind::None},
        {"/d/foo.", ".", ViewKind::Image},         // a lone dot lies inside every list; pictures come first
        {"/d/song.mp3", ".MP3", ViewKind::Media},
        {"/d/clip.avi", ".AVI", ViewKind::Media},
        {"/d/x.PAS", ".PAS", ViewKind::Source},
        {"/d/x.pa", ".PA", ViewKind::Source},
        {"/d/x.js", ".JS", ViewKind::Source},
        {"/d/x.css", ".CSS", ViewKind::Source},
        {"/d/.bashrc", ".BASHRC", ViewKind::None},
        {"/d/folder.with.dots/readme", "", ViewKind::None},  // the extension comes from the name part
        {"/d/image.pcx", ".PCX", ViewKind::Picture},
        {"/d/f.\xC3\xA4", ".\xC3\x84", ViewKind::None},
    };
    // ChooseView gets the expected extension and not the one just computed, so an error in the
    // first step does not hide or cause one in the second. Extensions are expected in upper case
    // beyond ASCII too: the bytes C3 A4 become C3 84.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DispatchExtension(c.path), c.extension);
        EXPECT_EQ(ChooseView(c.extension), c.view);
    }
}

TEST(Dispatch, ThePictureListHoldsItsEntriesSorted) {
    const auto& list = PictureExtensionList();
    EXPECT_EQ(list.size(), 39u);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    // ".GIF" has to stay out of this list, since the table above expects ViewKind::Image for it
    // and the loop below expects Picture for every entry.
    EXPECT_EQ(std::count(list.begin(), list.end(), ".GIF"), 0);
    for (const std::string& e : list)
        EXPECT_EQ(ChooseView(e), ViewKind::Picture) << e;
}

TEST(Viewer, FormatPlayTime) {
    // Parts of a second are cut off, not rounded: 999 ms gives 00:00:00. 3723000 ms is 3600 + 120
    // + 3 seconds, so 01:02:03. Hours run on past 99, and a negative time gives an empty text.
    const struct {
        int64_t ms;
        const char* text;
    } cases[] = {{0, "00:00:00"},         {999, "00:00:00"},          {3723000, "01:02:03"},
                 {59999, "00:00:59"},     {360000000, "100:00:00"},   {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(Tglimmo::FormatPlayTime(c.ms), c.text) << c.ms;
}

TEST(Viewer, APictureWithinTheAreaIsShownOneToOneAndALargerOneShrinks) {
    const QSize area = Tglimmo::PictureArea;
    EXPECT_EQ(area, QSize(633, 385));
    // The limit itself still fits; one pixel more in either direction makes the picture shrink.
    EXPECT_TRUE(ShowsOneToOne({633, 385}, area));
    EXPECT_FALSE(ShowsOneToOne({634, 385}, area));
    EXPECT_FALSE(ShowsOneToOne({633, 386}, area));
    EXPECT_EQ(FittedSize({633, 385}, area), QSize(633, 385));
    // The tighter side sets the scale for both: 633 / 1266 is one half, and half of 385 is 192.5,
    // cut to 192. In the next case the height decides: 385 / 770 is one half, so the width of 100
    // becomes 50.
    EXPECT_EQ(FittedSize({1266, 385}, area), QSize(633, 192));
    EXPECT_EQ(FittedSize({100, 770}, area), QSize(50, 385));
}

}  // namespace
}  // namespace pellucor
