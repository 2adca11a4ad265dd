/*
 * Checks that two WindowTexts objects keep separate texts under the same id. GetText is given its
 * language as an argument, whereas Ids called with just a number follows the active language, a
 * shared setting changed through SetActiveLanguage.
 */
#include <gtest/gtest.h>

#include "services/language.h"
#include "services/window_texts.h"

namespace tf {
namespace {

TEST(WindowTexts, MessageTextsArePerWindowAndInTheAskedLanguage) {
    WindowTexts main, result;
    main.Ids(45, "Haupt", "Main").Caption("BuStart", "Suchen!", "Search!");
    result.Ids(45, "Ergebnis", "Result");
    struct Case {
        const WindowTexts* texts;
        const char* key;
        int language;
        const char* expected;
    };
    // Language 7 gets the English text. An id without a text gives an empty string, and so does a
    // key that was registered through Caption.
    const Case cases[] = {
        {&main, "IDS_45", LangGerman, "Haupt"},  {&main, "IDS_45", LangEnglish, "Main"},
        {&result, "IDS_45", LangGerman, "Ergebnis"}, {&result, "IDS_45", 7, "Result"},
        {&main, "IDS_46", LangGerman, ""},         {&main, "BuStart", LangGerman, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.language));
        EXPECT_EQ(c.texts->GetText(c.key, c.language), c.expected);
    }
    SetActiveLanguage(LangEnglish);
    EXPECT_EQ(main.Ids(45), "Main");
    SetActiveLanguage(LangGerman);
    EXPECT_EQ(main.Ids(45), "Haupt");
}

}  // namespace
}  // namespace tf
