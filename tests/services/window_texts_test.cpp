#include <gtest/gtest.h>

#include <set>

#include "services/dialog_texts.h"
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

TEST(DialogTexts, StandardCaptionsInBothLanguages) {
    struct Case {
        MsgKind kind;
        const char* german;
        const char* english;
    };
    const Case cases[] = {
        {MsgKind::Warning, "Warnung", "Warning"},
        {MsgKind::Error, "Fehler", "Error"},
        {MsgKind::Information, "Information", "Information"},
        {MsgKind::Confirmation, "Best\u00E4tigung", "Confirm"},
        {MsgKind::Plain, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(MsgKindCaption(c.kind, LangGerman), c.german);
        EXPECT_EQ(MsgKindCaption(c.kind, LangEnglish), c.english);
        EXPECT_EQ(MsgKindCaption(c.kind, 0), c.english);
    }
    EXPECT_EQ(ButtonCaption(MsgButton::Yes, LangGerman), "&Ja");
    EXPECT_EQ(ButtonCaption(MsgButton::No, LangEnglish), "&No");
    // Every button has a caption of its own in each language.
    for (int language : {LangGerman, LangEnglish}) {
        std::set<std::string> seen;
        for (MsgButton b : ButtonList(~MsgButtons{0})) {
            std::string caption = ButtonCaption(b, language);
            std::erase(caption, '&');
            EXPECT_FALSE(caption.empty());
            EXPECT_TRUE(seen.insert(caption).second) << caption;
        }
    }
}

}  // namespace
}  // namespace tf
