#include <gtest/gtest.h>

#include "app/search/masks.h"

namespace tf {
namespace {

struct MatchCase {
    const char* Mask;
    const char* Text;
    bool Expected;
};

TEST(WildcardMatch, MatchesTheWholeTextCaselessAcrossFolders) {
    const std::string longRun(200, 'a');
    const MatchCase cases[] = {
        {"*.jpg", "/Photos/IMG.JPG", true},
        {"*.JPG", "/photos/img.jpg", true},
        {"*.jpg", "/photos/img.jpg.txt", false},  // the whole path, not a part of it
        {"img.jpg", "/photos/img.jpg", false},
        {"/photos/*/c.txt", "/photos/a/b/c.txt", true},  // '*' runs across '/'
        {"*", "", true},
        {"**", "/x", true},
        {"", "", true},
        {"", "/x", false},
        {"?", "", false},
        {"/?", "/x", true},
        {"/a?c", "/ac", false},
        {"/a?c", "/a/c", true},  // '?' takes a '/' as well
        {"*a*b*c", "/xaxbxc", true},
        {"*a*b*c", "/xaxbxcx", false},
        {"*star*name*", "/d/star*name.txt", true},
        {"*\xff*", "/d/odd\xff\xfe.bin", true},
        {"\xe4", "\xc4", false},  // only ASCII letters fold: other bytes may be parts of UTF-8 characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Mask) + " against " + c.Text);
        EXPECT_EQ(WildcardMatch(c.Mask, c.Text), c.Expected);
    }
    // Many stars over a long near-miss must not take exponential time.
    EXPECT_FALSE(WildcardMatch("*a*a*a*a*a*a*a*a*b", longRun));
}

TEST(RegexMask, FindsCaselessAnywhereInTheBytesOfThePath) {
    const MatchCase cases[] = {
        {"jpg$", "/photos/IMG.JPG", true},
        {"jpg$", "/photos/img.jpg", true},
        {"jpg$", "/photos/img.jpg.txt", false},
        {"jpg$", "/photos.jpg/readme", false},
        {"SUB/", "/data/sub/file", true},
        {"^/data", "/data/x", true},
        {"^data", "/data/x", false},
        {"b\\.txt", "/a/bxtxt", false},
        {"\\xff\\xfe", "/d/odd\xff\xfe.bin", true},  // no UTF-8 check on names that are not UTF-8
        {"(a)(b)(c)", "/x/ABC", true},               // more groups than the match block holds
        {"", "/anything", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Mask) + " against " + c.Text);
        std::string error = "stale";
        const auto re = RegexMask::Compile(c.Mask, &error);
        ASSERT_NE(re, nullptr);
        EXPECT_TRUE(error.empty());
        EXPECT_EQ(re->Pattern(), c.Mask);
        EXPECT_EQ(re->Find(c.Text), c.Expected);
    }
}

TEST(RegexMask, InvalidPatternGivesNoMaskAndAReason) {
    for (const char* pattern : {"(", "[a-", "*x", "a{2,1}"}) {
        SCOPED_TRACE(pattern);
        std::string error;
        EXPECT_EQ(RegexMask::Compile(pattern, &error), nullptr);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(RegexMask::Compile(pattern, nullptr), nullptr);
    }
}

}  // namespace
}  // namespace tf
