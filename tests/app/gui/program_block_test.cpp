#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QStyle>
#include <QPushButton>
#include <QTabWidget>

#include "services/program_folders.h"
#include "app/gui/program_block.h"
#include "app/gui/qt_dialog_language.h"
#include "services/gui/tmyhint.h"
#include "app/gui/tjobform.h"
#include "results/export/export_snapshot.h"
#include "services/language.h"
#include "support/fake_message_service.h"
#include "support/program_fakes.h"
#include "support/scoped_home.h"
#include "support/step_log_capture.h"
#include "support/test_env.h"

namespace tf {
namespace {

class ProgramBlockTest : public ::testing::Test, protected test::ProgramFakes {
protected:
    void SetUp() override {
        SetProgramFolder(test::ProgramDir());
        messages.InstallAsApp();
        SetActiveLanguage(LangGerman);
    }
    void TearDown() override { SetActiveLanguage(LangGerman); }

    template <class W>
    static W* Find(QWidget& window, const char* name) {
        W* w = window.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    test::ScopedHome home;
    test::FakeMessageService messages;
};

// A window whose wire stayed empty did nothing when used; each reaches the others through the program.
TEST_F(ProgramBlockTest, EveryWindowReachesTheOthersThroughTheProgram) {
    ProgramBlock program(CommandLine{}, powerOff, power, screenSaver, trash);
    THauptform& main = program.MainWindow();

    Find<QPushButton>(main, "buload")->click();
    EXPECT_TRUE(program.JobWindow().isVisible());
    EXPECT_FALSE(main.isVisible());
    program.JobWindow().BuCancelClick();
    EXPECT_TRUE(main.isVisible());

    program.ShowPreferences();
    ASSERT_TRUE(program.Preferences().isVisible());
    Find<QPushButton>(program.Preferences(), "BuShowExport")->click();  // "Display export dialog"
    EXPECT_TRUE(program.ExportWindow().isVisible());

    program.ExportWindow().BuXMLSettingsClick();
    EXPECT_TRUE(program.Preferences().CalledByExportDialog());
    EXPECT_EQ(Find<QTabWidget>(program.Preferences(), "PageControl1")->currentWidget()->objectName(),
              QStringLiteral("Tab_XML"));

    // The tips' start box and the preference follow each other.
    Find<QCheckBox>(program.Preferences(), "checktipsdlg")->setChecked(false);
    EXPECT_FALSE(program.TipsWindow().CheckTipOnStart()->isChecked());
    Find<QCheckBox>(program.Preferences(), "checktipsdlg")->setChecked(true);
    EXPECT_TRUE(program.TipsWindow().CheckTipOnStart()->isChecked());
    program.TipsWindow().SetStartingUp(false);
    program.TipsWindow().CheckTipOnStart()->click();
    EXPECT_FALSE(Find<QCheckBox>(program.Preferences(), "checktipsdlg")->isChecked());
    EXPECT_FALSE(tf::LoadPreferences().ShowTips);

    // The result window saves where the main window looks for the saved result.
    program.ResultWindow().Ergebnissichern1Click();
    program.Activated();
    EXPECT_FALSE(Find<QPushButton>(main, "BuLoadResult")->isHidden());
    messages.Script({mrYes});
    program.ResultWindow().mn_deltreedataClick();
    EXPECT_TRUE(Find<QPushButton>(main, "BuLoadResult")->isHidden());
}

// A search that found nothing left the earlier result window on the screen.
TEST_F(ProgramBlockTest, ASearchThatFindsNothingLeavesNoEarlierResultShown) {
    test::TempDir tree;
    tree.write("a/x.txt", "twins");
    tree.write("b/y.txt", "twins");
    ProgramBlock program(CommandLine{}, powerOff, power, screenSaver, trash);
    TJobForm& job = program.JobWindow();
    job.Job().Modify([&](JobSettings& j) { j.lb_paths = {tree.folder()}; });
    program.RunSearch(job.Settings());
    ASSERT_TRUE(program.ResultWindow().isVisible());
    tree.write("c/z.txt", "alone");
    job.Job().Modify([&](JobSettings& j) { j.lb_paths = {tree.folder() + "c/"}; });
    program.RunSearch(job.Settings());
    EXPECT_FALSE(program.ResultWindow().isVisible());
}

// The hint look was written but never installed; Qt's own buttons stayed English in German.
TEST_F(ProgramBlockTest, HintsAndQtsOwnDialogsFollowTheProgram) {
    ProgramBlock program(CommandLine{}, powerOff, power, screenSaver, trash);
    EXPECT_EQ(program.Hints().HintColor(), QColor(0xBF, 0xDE, 0xEE));
    EXPECT_EQ(program.Hints().Weite(), 200);
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 100);

    SetActiveLanguage(LangGerman);
    if (!QFile::exists(QtDialogLanguage::TranslationsFolder() + QStringLiteral("/qtbase_de.qm")))
        GTEST_SKIP() << "Qt's translations (Debian package qt6-translations-l10n) are not installed";
    EXPECT_TRUE(program.QtLanguage().Installed());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    SetActiveLanguage(LangEnglish);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    SetActiveLanguage(LangGerman);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

// The export named the job window's method as it stood, not the one the search used.
TEST_F(ProgramBlockTest, AnExportNamesTheMethodTheSearchUsedEvenAfterTheJobChanged) {
    test::TempDir tree;
    tree.write("a/x.txt", "twins");
    tree.write("b/y.txt", "twins");
    ProgramBlock program(CommandLine{}, powerOff, power, screenSaver, trash);
    TJobForm& job = program.JobWindow();
    job.Job().Modify([&](JobSettings& j) {
        j.lb_paths = {tree.folder()};
        j.grp_calc.SetItemIndex(JobSettings::CalcMd5);
        j.DateKind.SetItemIndex(JobSettings::rd_change);
        j.SetDescription("Twins");
    });
    program.RunSearch(job.Settings());
    ASSERT_TRUE(program.LastResult());

    job.Job().Modify([](JobSettings& j) {
        j.grp_calc.SetItemIndex(JobSettings::CalcSha1);
        j.DateKind.SetItemIndex(JobSettings::rd_access);
        j.SetDescription("Something else");
        j.chk_option_folder = false;
    });
    const ExportSnapshot snapshot = program.TakeSnapshot();
    EXPECT_EQ(snapshot.HashType, JobSettings::CalcMd5);
    EXPECT_FALSE(snapshot.DateIsAccess);
    EXPECT_EQ(snapshot.JobDescription, "Twins");
    EXPECT_TRUE(snapshot.FolderProtection);
    EXPECT_EQ(snapshot.ResultCount, 2);
    EXPECT_EQ(snapshot.FileCount, program.LastResult()->Facts.FileCount);
    // The main window's show made the stored language active; the caption is that of the last write.
    EXPECT_EQ(snapshot.Columns[3].Caption, DefaultExportColumns(ActiveLanguage(), false)[3].Caption);
}

// The first showing of the job window opened a help topic nobody asked for, and a missing help file
// then showed a box; asked for, the box stays.
TEST_F(ProgramBlockTest, AHelpTopicNobodyAskedForShowsNoBox) {
    test::StepLogCapture log;
    ProgramBlock program(CommandLine{}, powerOff, power, screenSaver, trash);
    program.ShowHintTopic(&program.JobWindow(), 10062);
    EXPECT_TRUE(messages.Boxes().empty());
    const auto entries = log.Entries();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "job 10062 Help topic 10062 not shown: no help file"),
              entries.end());
    program.ShowHelpTopic(&program.JobWindow(), 10062);
    EXPECT_EQ(messages.Boxes().size(), 1u);
}

}  // namespace
}  // namespace tf
