/*
 * Sends boxes through MessageDlg to the Qt service on the offscreen platform, where nobody can
 * click. Each case checks the returned modal result and the line written to standard error, which
 * holds the translated caption, the text and the chosen button.
 */
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "platform/gui/qt_message_service.h"
#include "services/dialog_texts.h"
#include "services/language.h"

namespace tf {
namespace {

using B = MsgButton;

TEST(QtMessageService, OnTheOffscreenPlatformEveryBoxIsAnsweredWithItsDefault) {
    // Stops before any box is opened on a real display, where it would wait for a click.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    struct Case {
        const char* name;
        int language;
        MsgKind kind;
        MsgButtons buttons;
        std::optional<B> asked;
        int answer;
        const char* stderrText;
    };
    // The default asked for wins, as No does over Yes; without one, Yes is taken from Yes and
    // Cancel. Button captions are printed without their ampersand: "[Ja]".
    const Case cases[] = {
        {"information", LangGerman, MsgKind::Information, ButtonSet(B::Ok), std::nullopt, mrOk,
         "Information: Nichts gefunden [OK]\n"},
        {"question with its safe answer", LangEnglish, MsgKind::Warning, B::Yes | B::No, B::No, mrNo,
         "Warning: Nichts gefunden [No]\n"},
        {"question", LangGerman, MsgKind::Confirmation, B::Yes | B::Cancel, std::nullopt, mrYes,
         "Best\u00E4tigung: Nichts gefunden [Ja]\n"},
        {"refusal", LangGerman, MsgKind::Error, ButtonSet(B::Cancel), std::nullopt, mrCancel,
         "Fehler: Nichts gefunden [Abbrechen]\n"},
        {"closing warning", LangEnglish, MsgKind::Warning, ButtonSet(B::Ignore), std::nullopt, mrIgnore,
         "Warning: Nichts gefunden [Ignore]\n"},
    };
    QtMessageService service;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetActiveLanguage(c.language);
        testing::internal::CaptureStderr();
        const int answer = MessageDlg(service, "Nichts gefunden", c.kind, c.buttons, c.asked);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.stderrText);
        EXPECT_EQ(answer, c.answer);
    }
    // The last case leaves English active, so German is set again for the tests that follow.
    SetActiveLanguage(LangGerman);
}

}  // namespace
}  // namespace tf
