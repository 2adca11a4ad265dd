/*
 * Checks the rules for message boxes below any real window: the result number of each button, the
 * default and escape answers of a button set, and the captions in German and English. MessageDlg
 * is followed through a fake service that records its boxes, and once with no service set, where
 * the answer goes to standard error. Tests that change the active language set it back to German,
 * since it is shared by the whole program.
 */
#include <gtest/gtest.h>

#include <set>

#include "support/fake_message_service.h"
#include "platform/message_service.h"
#include "services/dialog_texts.h"
#include "services/language.h"

namespace tf {
namespace {

using B = MsgButton;

TEST(MessageButtons, NumbersDefaultsAndEscapes) {
    // Each number is written out, so a change in the order of the buttons can't shift the results
    // unnoticed.
    const std::pair<B, int> numbers[] = {{B::Ok, 1},     {B::Cancel, 2}, {B::Abort, 3},   {B::Retry, 4},
                                         {B::Ignore, 5}, {B::Yes, 6},    {B::No, 7},      {B::All, 8},
                                         {B::NoToAll, 9}, {B::YesToAll, 10}};
    for (const auto& [button, number] : numbers)
        EXPECT_EQ(ModalResultOf(button), number);

    struct Case {
        const char* name;
        MsgButtons set;
        B defaultButton;
        int escape;
    };
    // Escape gives Cancel or No where the set has one, and OK when it stands alone. With only
    // Ignore, or Abort, Retry and Ignore, there is no answer to escape with and the result is
    // mrNone. The default for Yes and No is Yes, the one for Abort, Retry and Ignore is Abort.
    const Case cases[] = {
        {"OK", ButtonSet(B::Ok), B::Ok, mrOk},
        {"Yes, No", B::Yes | B::No, B::Yes, mrNo},
        {"Yes, Cancel", B::Yes | B::Cancel, B::Yes, mrCancel},
        {"OK, Cancel", B::Ok | B::Cancel, B::Ok, mrCancel},
        {"Cancel alone", ButtonSet(B::Cancel), B::Cancel, mrCancel},
        {"Ignore alone", ButtonSet(B::Ignore), B::Ignore, mrNone},
        {"Abort, Retry, Ignore", B::Abort | B::Retry | B::Ignore, B::Abort, mrNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DefaultButtonOf(c.set), c.defaultButton);
        EXPECT_EQ(EscapeResultOf(c.set), c.escape);
    }
}

TEST(MessageDlg, TranslatesTheCaptionAndChoosesTheDefault) {
    struct Case {
        const char* name;
        int language;
        MsgKind kind;
        MsgButtons buttons;
        std::optional<B> asked;
        const char* caption;
        B defaultButton;
    };
    // A default that isn't in the set is dropped: No asked for with only OK gives OK. An empty set
    // counts as OK too.
    const Case cases[] = {
        {"German warning", LangGerman, MsgKind::Warning, B::Yes | B::No, std::nullopt, "Warnung", B::Yes},
        {"English confirmation", LangEnglish, MsgKind::Confirmation, B::Yes | B::No, B::No, "Confirm", B::No},
        {"German error", LangGerman, MsgKind::Error, ButtonSet(B::Cancel), std::nullopt, "Fehler", B::Cancel},
        {"default not in the set", LangEnglish, MsgKind::Information, ButtonSet(B::Ok), B::No, "Information", B::Ok},
        {"no buttons at all", LangEnglish, MsgKind::Information, 0, std::nullopt, "Information", B::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetActiveLanguage(c.language);
        test::FakeMessageService fake;
        // The fake's answer has to come back as the modal result of the default button, so the
        // choice is made before the service is called.
        EXPECT_EQ(MessageDlg(fake, "text", c.kind, c.buttons, c.asked), ModalResultOf(c.defaultButton));
        ASSERT_EQ(fake.Boxes().size(), 1u);
        const auto& box = fake.Boxes()[0];
        EXPECT_EQ(box.Caption, c.caption);
        EXPECT_EQ(box.Kind, c.kind);
        EXPECT_EQ(box.DefaultButton, c.defaultButton);
        EXPECT_EQ(box.Language, c.language);
        // For the empty set this means OK was put into the box's buttons, not only named as its
        // default.
        EXPECT_TRUE(Has(box.Buttons, c.defaultButton));
    }
    SetActiveLanguage(LangGerman);
}

TEST(UnattendedMessageService, AnswersTheDefaultAndWritesTheBoxToStandardError) {
    SetActiveLanguage(LangEnglish);
    // Capturing has to start before the call, because the unattended answer writes its line during
    // it.
    testing::internal::CaptureStderr();
    // Without a service set, the program's boxes are answered unattended.
    const int answer = MessageDlg("Delete?\r\nReally.", MsgKind::Confirmation, B::Yes | B::No, B::No);
    const std::string err = testing::internal::GetCapturedStderr();
    SetActiveLanguage(LangGerman);
    EXPECT_EQ(answer, mrNo);
    // The line break \r\n comes out as \n, and only the button that was answered stands in
    // brackets, not the whole set.
    EXPECT_EQ(err, "Confirm: Delete?\nReally. [No]\n");
}

TEST(MessageCaptions, StandardCaptionsInBothLanguages) {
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
        // A language number that is neither German nor English, here 0, falls back to the English
        // caption.
        EXPECT_EQ(MsgKindCaption(c.kind, 0), c.english);
    }
    EXPECT_EQ(ButtonCaption(MsgButton::Yes, LangGerman), "&Ja");
    EXPECT_EQ(ButtonCaption(MsgButton::No, LangEnglish), "&No");
    // Every button has a caption of its own in each language.
    for (int language : {LangGerman, LangEnglish}) {
        // A new set for each language: a caption may be the same in both, but not on two buttons
        // of one language.
        std::set<std::string> seen;
        // Every bit is set, also those that belong to no button; the list has to give only buttons
        // with a caption, or the check for an empty one fails.
        for (MsgButton b : ButtonList(~MsgButtons{0})) {
            std::string caption = ButtonCaption(b, language);
            // The ampersand marks the shortcut letter. Without it, two captions that differ only
            // in that mark count as the same.
            std::erase(caption, '&');
            EXPECT_FALSE(caption.empty());
            EXPECT_TRUE(seen.insert(caption).second) << caption;
        }
    }
}

}  // namespace
}  // namespace tf
