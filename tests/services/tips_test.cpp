/*
 * Checks how a tip file's text is cut into lines and how an index moves through them. A start
 * index comes from a random line number, and further ones come from the previous index and the
 * line count, with nullopt when there is no line to show. The shipped German and English files are
 * then read from the program folder and compared in length.
 */
#include <gtest/gtest.h>

#include "services/language.h"
#include "services/tips.h"
#include "support/test_env.h"

namespace tf {
namespace {

using Lines = std::vector<std::string>;

// "\r\n" counts as one line end, so "a\n\r\nb" has two ends and one empty line between them. An
// end at the close of the text starts no further line: "\r\n" gives one empty line, and an empty
// text gives none.
TEST(Tips, LinesEndWithCrLfCrOrLf) {
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\n\nb", {"a", "", "", "b"}},
        {"\r\n", {""}},
        {"a\n\r\nb", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitTipLines(c.text), c.lines);
    }
}

TEST(Tips, StartAtTheRandomLineUnlessItIsEmpty) {
    const Lines three{"zero", "", "two"};
    EXPECT_EQ(StartTipIndex(three, 2), 2);
    EXPECT_EQ(StartTipIndex(three, 1), 0);  // an empty line shows line 0 instead
    EXPECT_EQ(StartTipIndex({"only"}, 0), 0);
    EXPECT_EQ(StartTipIndex({}, 0), std::nullopt);
}

TEST(Tips, NextWrapsAroundAndFailsPastTheEnd) {
    // three lines starting on line 2: 0, 1, 2 again
    int index = 2;
    std::vector<int> shown;
    for (int i = 0; i < 3; ++i) {
        // value() throws on nullopt, so a step that wrongly fails cannot pass unnoticed.
        index = NextTipIndex(index, 3).value();
        shown.push_back(index);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(NextTipIndex(0, 1), 0);  // one line: always that line
    EXPECT_EQ(NextTipIndex(0, 0), std::nullopt);  // an empty file
    EXPECT_EQ(NextTipIndex(5, 3), std::nullopt);  // the file became shorter
    // With two lines the last index is 1, so 2 is already past the end and must not wrap to 0.
    EXPECT_EQ(NextTipIndex(2, 2), std::nullopt);
}

TEST(Tips, TheShippedFilesHoldTipsInBothLanguages) {
    EXPECT_EQ(TipFileName(LangGerman), "tips_de.dtl");
    EXPECT_EQ(TipFileName(LangEnglish), "tips_us.dtl");
    Lines de, us;
    ASSERT_TRUE(ReadTipFile(test::ProgramDir() + "tips_de.dtl", de));
    ASSERT_TRUE(ReadTipFile(test::ProgramDir() + "tips_us.dtl", us));
    EXPECT_GE(de.size(), 10u);
    EXPECT_EQ(de.size(), us.size());  // each tip in both languages
    for (const auto* lines : {&de, &us})
        for (const std::string& tip : *lines)
            EXPECT_FALSE(tip.empty());

    // Filled beforehand to show that a failed read leaves the caller's lines as they were.
    Lines kept{"kept"};
    EXPECT_FALSE(ReadTipFile(test::ProgramDir() + "no-such.dtl", kept));
    EXPECT_EQ(kept, Lines{"kept"});
}

}  // namespace
}  // namespace tf
