/*
 * Checks that lower-casing a UTF-8 text changes letters in and beyond ASCII, while bytes that form
 * no valid UTF-8 pass through unchanged.
 */
#include <gtest/gtest.h>

#include "services/lower_case.h"

namespace tf {
namespace {

TEST(LowerCaseText, LowersLettersAndKeepsEveryOtherByte) {
    // The literal "A\x80" "B\xC3" is split because B is a hex digit and would be read as part of
    // the escape.
    struct Case { const char* name; std::string text, lower; } cases[] = {
        {"ascii", "/Home/User/DOCS/a_B-1.TXT", "/home/user/docs/a_b-1.txt"},
        {"umlauts", "/ÄÖÜ/Straße/É", "/äöü/straße/é"},
        {"greek and cyrillic", "ΣΟΦΙΑ/ПАПКА", "σοφια/папка"},
        {"four-byte letter", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},  // DESERET CAPITAL LONG I
        {"latin-1 bytes are not utf-8", "/D\xC4TEN/\xD6l", "/d\xC4ten/\xD6l"},
        {"lone continuation and cut sequence", "A\x80" "B\xC3", "a\x80" "b\xC3"},
        {"overlong form of A", "\xC1\x81Z", "\xC1\x81z"},
        {"encoded surrogate", "\xED\xA0\x80Q", "\xED\xA0\x80q"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LowerCaseText(c.text), c.lower);
    }
    // The length is given because a plain literal would end at the zero byte; the B behind it must
    // be lowered too.
    EXPECT_EQ(LowerCaseText(std::string("A\0B", 3)), std::string("a\0b", 3));
}

}  // namespace
}  // namespace tf
