/*
 * Checks how help topics, the updater and the FAQ page are started, using a fake shell that
 * records each call and can be told to fail. The first tests pass folder and language in and look
 * at the outcome alone. The HelpBoxes tests use the calls that take both from shared state and
 * turn a failure into an error box. A missing help file is noticed before the shell is asked, so
 * it leaves no recorded call.
 */
#include <gtest/gtest.h>

#include "services/program_folders.h"
#include "services/help.h"
#include "services/language.h"
#include "support/fake_desktop_shell.h"
#include "support/fake_message_service.h"
#include "support/test_env.h"

namespace tf {
namespace {

TEST(Help, TheLanguagePicksTheFileAndTheTopicPassesThrough) {
    test::TempDir program;
    program.write("german.chm", "de");
    program.write("english.chm", "en");
    const struct {
        int language;
        // Language 7 is neither German nor English and gets the English file.
        const char* file;
    } cases[] = {{LangGerman, "german.chm"}, {LangEnglish, "english.chm"}, {7, "english.chm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A new shell for each case, so that exactly one recorded call is expected each time.
        test::FakeDesktopShell shell;
        EXPECT_EQ(OpenHelpTopic(shell, program.folder(), c.language, HelpTopicPreferences), HelpOutcome::Opened);
        ASSERT_EQ(shell.calls.size(), 1u);
        EXPECT_EQ(shell.calls[0].kind, "help");
        EXPECT_EQ(shell.calls[0].target, program.folder() + c.file);  // by full path, never by bare name
        // The topic is written as a number to pin the value that HelpTopicPreferences passes on to
        // the help file.
        EXPECT_EQ(shell.calls[0].topic, 10037);
    }
}

TEST(Help, AMissingFileOrViewerGivesAMessageInBothLanguages) {
    test::TempDir program;
    test::FakeDesktopShell shell;
    EXPECT_EQ(OpenHelpTopic(shell, program.folder(), LangEnglish, HelpTopicManual), HelpOutcome::FileMissing);
    // Writing the inner file creates a folder called german.chm, so a test for mere existence
    // would wrongly find the help file.
    program.write("german.chm/inner", "");  // a folder of that name is no help file either
    EXPECT_EQ(OpenHelpTopic(shell, program.folder(), LangGerman, HelpTopicManual), HelpOutcome::FileMissing);
    EXPECT_TRUE(shell.calls.empty());

    program.write("english.chm", "en");
    // The file is there now, so the failure comes from the shell and the outcome is NoViewer
    // rather than FileMissing.
    shell.succeeds = false;
    EXPECT_EQ(OpenHelpTopic(shell, program.folder(), LangEnglish, HelpTopicTour), HelpOutcome::NoViewer);

    const std::string missing = HelpFailureText(HelpOutcome::FileMissing, "/opt/tf/english.chm");
    // One message holds both languages, each followed by the path on a line of its own, so it does
    // not depend on the active language.
    EXPECT_NE(missing.find("Die Hilfedatei wurde nicht gefunden:\n/opt/tf/english.chm"), std::string::npos);
    EXPECT_NE(missing.find("The help file was not found:\n/opt/tf/english.chm"), std::string::npos);
    const std::string noViewer = HelpFailureText(HelpOutcome::NoViewer, "x");
    EXPECT_NE(noViewer.find("bevor Sie sich eine CHM-Hilfedatei anzeigen lassen."), std::string::npos);
    EXPECT_NE(noViewer.find("displaying a CHM file"), std::string::npos);
    // Success gives an empty text, so there is nothing to show.
    EXPECT_EQ(HelpFailureText(HelpOutcome::Opened, "x"), "");
}

TEST(Help, TheUpdaterStartsFromTheProgramFolderAndReportsWhetherItRan) {
    for (const bool starts : {true, false}) {
        SCOPED_TRACE(starts);
        test::FakeDesktopShell shell;
        shell.succeeds = starts;
        EXPECT_EQ(StartUpdater(shell, "/opt/tandriflex/"), starts);
        ASSERT_EQ(shell.calls.size(), 1u);
        EXPECT_EQ(shell.calls[0].kind, "program");
        // The name is appended to the folder as it stands, so the folder must end with a slash.
        EXPECT_EQ(shell.calls[0].target, "/opt/tandriflex/update");
        EXPECT_EQ(shell.calls[0].workingFolder, "/opt/tandriflex/");
    }
    test::FakeDesktopShell shell;
    EXPECT_TRUE(OpenFaqPage(shell, LangGerman));
    EXPECT_TRUE(OpenFaqPage(shell, LangEnglish));
    ASSERT_EQ(shell.calls.size(), 2u);
    // The addresses are only required to differ, which shows that the language picks the page.
    EXPECT_NE(shell.calls[0].target, shell.calls[1].target);
}

// Every help button and the updater link, as the windows call them.
class HelpBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        saved = ProgramFolder();
        // ShowHelpTopic and FollowUpdaterLink take no folder, so the shared one has to point at
        // the temporary folder before they run.
        SetProgramFolder(program.folder());
    }
    void TearDown() override {
        SetProgramFolder(saved);
        SetActiveLanguage(LangGerman);
    }
    test::TempDir program;
    test::FakeDesktopShell shell;
    test::FakeMessageService boxes;
    std::string saved;
};

TEST_F(HelpBoxes, AHelpFileThatDoesNotOpenSaysWhyInAnErrorBoxCaptionedInformation) {
    SetActiveLanguage(LangEnglish);
    EXPECT_EQ(ShowHelpTopic(HelpTopicExport, shell, boxes), HelpOutcome::FileMissing);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Kind, MsgKind::Error);
    EXPECT_EQ(boxes.Boxes()[0].Caption, "Information");
    // The box names the full path of the file that was looked for, not just its name.
    EXPECT_EQ(boxes.Boxes()[0].Text, HelpFailureText(HelpOutcome::FileMissing, program.folder() + "english.chm"));

    program.write("english.chm", "en");
    EXPECT_EQ(ShowHelpTopic(HelpTopicExport, shell, boxes), HelpOutcome::Opened);
    EXPECT_EQ(boxes.Boxes().size(), 1u);  // no box when it opened
    // The first attempt never reached the shell, so this is the only call.
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].topic, 10029);
}

TEST_F(HelpBoxes, TheProgramClosesForTheUpdaterOnlyWhenItStarted) {
    // The result tells the caller whether to close the program. On failure it is false and one box
    // names the full path of the updater.
    EXPECT_TRUE(FollowUpdaterLink(shell, boxes));
    EXPECT_TRUE(boxes.Boxes().empty());
    shell.succeeds = false;
    EXPECT_FALSE(FollowUpdaterLink(shell, boxes));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Kind, MsgKind::Error);
    EXPECT_NE(boxes.Boxes()[0].Text.find(program.folder() + "update"), std::string::npos);
}

}  // namespace
}  // namespace tf
