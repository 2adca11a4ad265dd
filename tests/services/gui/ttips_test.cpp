/*
 * Opens the tips window on a tip file written to a temporary program folder, steps through the
 * tips and reads back what is shown. The fixture sets English as the language, so the tests read
 * tips_us.dtl until one of them switches to German. The pick of the first tip is replaced by a
 * fixed number, and error boxes go to a fake service that records them. Program folder, language
 * file and language are shared by the whole process, so each test has to put them back when it
 * ends.
 */
#include "services/gui/ttips.h"

#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "services/program_folders.h"
#include "services/language.h"
#include "services/tips.h"
#include "support/fake_message_service.h"
#include "support/test_env.h"

namespace tf {
namespace {

class TipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedProgram = ProgramFolder();
        savedLanguageFile = LanguageFile();
        SetProgramFolder(program.folder());
        LanguageFile() = test::ProgramDir() + "lang/english.lng";
        SetActiveLanguage(LangEnglish);
        tips.SetMessageService(&boxes);
    }
    void TearDown() override {
        SetProgramFolder(savedProgram);
        LanguageFile() = savedLanguageFile;
        // The language is not saved in SetUp: German is set here whatever was active before.
        SetActiveLanguage(LangGerman);
    }
    // Shows the window with the random start on line Start and gives the tip shown.
    std::string Open(int start) {
        // Ignores the range it is given, so start has to be a valid line of the tip file. It must
        // be set before show(), because the tip read back right after depends on it.
        tips.Random = [start](int) { return start; };
        tips.show();
        const std::string shown = tips.ShownTip().toStdString();
        tips.hide();
        return shown;
    }
    std::string Next() {
        tips.BuNextClick();
        return tips.ShownTip().toStdString();
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& b : boxes.Boxes()) {
            // Checks the kind of each box on the way, so a test that compares the texts also
            // proves that they came as errors.
            EXPECT_EQ(b.Kind, MsgKind::Error);
            texts.push_back(b.Text);
        }
        return texts;
    }

    test::TempDir program;
    test::FakeMessageService boxes;
    struct Host final : TipsHost {
        int turnedOff = 0;
        void StartTipsTurnedOff() override { ++turnedOff; }
    } host;
    // Members are built in the order they are declared and destroyed in reverse, so host and boxes
    // must stay above tips, which uses both.
    Ttips tips{host};
    std::string savedProgram, savedLanguageFile;
};

TEST_F(TipsTest, StartsAtTheRandomTipAndWrapsAround) {
    program.write("tips_us.dtl", "zero\r\none\r\ntwo\r\n");
    EXPECT_EQ(Open(2), "two");
    EXPECT_EQ(Next(), "zero");
    EXPECT_EQ(Next(), "one");
    EXPECT_EQ(Next(), "two");
    EXPECT_EQ(TipIndex(), 2);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(TipsTest, EdgesOfTheTipFile) {
    program.write("tips_us.dtl", "only\n");
    EXPECT_EQ(Open(0), "only");
    EXPECT_EQ(Next(), "only");

    program.write("tips_us.dtl", "first\n\nthird\n");
    EXPECT_EQ(Open(1), "first");  // an empty line at the start gives line 0
    EXPECT_EQ(Next(), "");         // Next shows empty lines
    EXPECT_EQ(Next(), "third");

    // With an emptied file, opening the window keeps the tip from before and shows no box. Only
    // Next reports the problem.
    program.write("tips_us.dtl", "");
    EXPECT_EQ(Open(0), "third");  // no new tip
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Next(), "third");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{LangText("ID2007")});
}

TEST_F(TipsTest, AMissingFileIsReportedAndTheLanguagePicksTheFile) {
    program.write("tips_de.dtl", "deutsch\n");
    Open(0);
    const int kept = TipIndex();
    Next();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{LangText("ID2005"), LangText("ID2007")}));
    // If the text were missing from the language file, the comparison above could pass with two
    // empty strings.
    EXPECT_FALSE(LangText("ID2005").empty());
    EXPECT_EQ(TipIndex(), kept);
    SetActiveLanguage(LangGerman);
    EXPECT_EQ(Open(0), "deutsch");
    EXPECT_EQ(tips.windowTitle(), QStringLiteral("Ein Tipp von Tandriflex:"));
}

TEST_F(TipsTest, CloseAndEscEndWithOkAndUncheckingTheBoxTurnsTipsOff) {
    program.write("tips_us.dtl", "tip\n");
    tips.show();
    // findChild gives null for an unknown name, so the button must keep this object name.
    tips.findChild<QPushButton*>(QStringLiteral("BuClose"))->click();
    EXPECT_EQ(tips.result(), QDialog::Accepted);
    tips.show();
    tips.reject();  // Esc
    EXPECT_EQ(tips.result(), QDialog::Accepted);

    const int& turnedOff = host.turnedOff;
    QCheckBox* box = tips.CheckTipOnStart();
    ASSERT_TRUE(box->isChecked());
    // While starting up, a click that clears the box is not reported. The second click checks it
    // again, and only the third, which clears it after startup, counts.
    tips.SetStartingUp(true);
    box->click();
    EXPECT_EQ(turnedOff, 0);
    tips.SetStartingUp(false);
    box->click();  // checked again
    EXPECT_EQ(turnedOff, 0);
    box->click();
    EXPECT_EQ(turnedOff, 1);
    box->setChecked(true);
    // setChecked() emits toggled but not clicked, so a change made by code must leave the count at
    // 1.
    box->setChecked(false);  // not the user's click
    EXPECT_EQ(turnedOff, 1);
}

}  // namespace
}  // namespace tf
