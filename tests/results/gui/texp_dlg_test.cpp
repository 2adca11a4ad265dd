/*
 * Drives the export dialog through its own widgets and checks the files it writes, the settings it
 * stores and the calls it makes to the program. A run asks the host for a snapshot, writes into
 * the folder that snapshot names and leaves its result in the dialog; only a run started by hand
 * also reports its end to the host. Google Test builds a new fixture per test, so host records and
 * widget states start afresh, while the active language is global and has to be reset.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <atomic>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "results/gui/texp_dlg.h"
#include "services/inis.h"
#include "services/language.h"
#include "support/export_fixture.h"
#include "support/fake_message_service.h"
#include "support/fixed_clock.h"
#include "support/scoped_home.h"
#include "support/test_env.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// The program as the dialog sees it: the snapshot from a function, every other call recorded.
class DialogHost final : public ExportDialogHost {
public:
    // Has to be filled before a run starts, because calling an empty std::function throws; SetUp
    // does that.
    std::function<ExportSnapshot()> snapshot;
    int snapshots = 0;
    std::vector<ExportRunResult::End> ended;
    std::vector<int> topics;
    int xmlPreferences = 0;
    std::vector<std::string> packed;

    ExportSnapshot TakeSnapshot() override {
        ++snapshots;
        return snapshot();
    }
    void PackExportFile(const std::string& fileName) override { packed.push_back(fileName); }
    void ShowHelpTopic(int topic) override { topics.push_back(topic); }
    void OpenXmlPreferences() override { ++xmlPreferences; }
    std::string XmlRevision() override { return "2"; }
    void ExportRunEnded(const ExportRunResult& result) override { ended.push_back(result.Ending); }
};

// Members are built in declaration order, so the dialog comes last, after the host and flag its
// constructor takes, and is destroyed first.
class TexpDlg : public ::testing::Test {
protected:
    void SetUp() override {
        // The dialog already exists at this point, since fixture members are constructed before
        // SetUp runs.
        SetActiveLanguage(LangGerman);
        programDir.write("Header.css", "<html>\n<body>\n");
        programDir.write("Search.dtd", "<!ELEMENT SEARCH ANY>\n");
        dlg.SetMessageService(&boxes);
        // Evaluated at every TakeSnapshot call, so a test can replace it until the moment the run
        // starts.
        host.snapshot = [this] {
            ExportSnapshot s = test::SampleExportSnapshot(exportDir.folder());
            s.ProgramFolder = programDir.folder();
            return s;
        };
    }
    void TearDown() override { SetActiveLanguage(LangGerman); }

    // Returns null when no child has both this type and this exact, case-sensitive name. Most
    // tests use the result unchecked, so renaming a widget crashes them.
    template <typename T>
    T* Control(const char* name) {
        return dlg.findChild<T*>(QString::fromLatin1(name));
    }

    test::ScopedHome home;
    test::TempDir exportDir, programDir;
    test::FixedClock clock{test::SampleExportMoment()};
    test::FakeMessageService boxes;
    DialogHost host;
    std::atomic<bool> abortFlag{false};
    Texp_dlg dlg{host, abortFlag};
};

TEST_F(TexpDlg, ControlsCarryTheirNamesAndTextsInBothLanguages) {
    for (const char* box : {"CheckRTF", "Checkcsv", "Checkunicode", "Checkhtml", "Checkdoc", "Checkxls", "Checkxml",
                            "check_autoexport"})
        EXPECT_NE(Control<QCheckBox>(box), nullptr) << box;
    for (const char* edit : {"edit_csv", "Edit_unicode"})
        EXPECT_NE(Control<QLineEdit>(edit), nullptr) << edit;
    for (const char* button : {"BuXMLSettings", "Buhelp", "buexport", "buclose"})
        EXPECT_NE(Control<QPushButton>(button), nullptr) << button;
    for (const char* bar : {"QKGauge1", "htmlgauge", "docgauge", "xlsgauge", "xmlgauge"})
        EXPECT_NE(Control<QProgressBar>(bar), nullptr) << bar;

    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Export:"));
    EXPECT_EQ(Control<QPushButton>("buexport")->text(), QStringLiteral("Exportieren"));
    EXPECT_EQ(Control<QLabel>("sLabel1")->text(), QStringLiteral("Gesamtfortschritt:"));
    // Switching while the dialog exists shows that it renames its widgets in place, without being
    // built again.
    SetActiveLanguage(LangEnglish);
    EXPECT_EQ(Control<QPushButton>("buexport")->text(), QStringLiteral("Export"));
    EXPECT_EQ(Control<QCheckBox>("Checkdoc")->text(), QStringLiteral("DOC format (MS Word 97 / 2000 /  XP)"));

    // The defaults of a first run.
    EXPECT_EQ(dlg.Settings(), ExportSettings{});
}

TEST_F(TexpDlg, ExportButtonRunsTheChosenFormatsAndTellsTheProgramHowItEnded) {
    Control<QCheckBox>("Checkxls")->setChecked(false);
    // click() runs the connected slot before returning, so the results can be checked on the next
    // line.
    Control<QPushButton>("buexport")->click();
    EXPECT_EQ(host.snapshots, 1);
    // Comparing the whole vector also proves that the end was reported exactly once.
    EXPECT_EQ(host.ended, std::vector<ExportRunResult::End>{ExportRunResult::End::Finished});
    EXPECT_EQ(dlg.LastRun().Ending, ExportRunResult::End::Finished);
    EXPECT_TRUE(fs::exists(exportDir.folder() + "results.csv"));
    EXPECT_TRUE(fs::exists(exportDir.folder() + "Results.html"));
    EXPECT_FALSE(fs::exists(exportDir.folder() + "results.xls"));
    EXPECT_EQ(Control<QProgressBar>("QKGauge1")->value(), 100);
    // Measured against the bar's own maximum, so the test does not depend on the scale this bar
    // uses.
    EXPECT_EQ(Control<QProgressBar>("xmlgauge")->value(), Control<QProgressBar>("xmlgauge")->maximum());
    EXPECT_EQ(dlg.LastXmlExportFile(), exportDir.folder() + "17-12-2026-13-45-07.xml");
}

TEST_F(TexpDlg, AutomaticRunShowsTheDialogAndRemovesAStaleSheet) {
    // A format that is switched off is more than skipped: the sheet left by an earlier run has to
    // go, or it would pass for a current result.
    exportDir.write("results.xls", "stale");
    Control<QCheckBox>("Checkxls")->setChecked(false);
    QWidget over;
    over.resize(800, 600);
    over.show();
    EXPECT_EQ(dlg.RunAutomatic(&over).Ending, ExportRunResult::End::Finished);
    EXPECT_TRUE(host.ended.empty());  // what follows an automatic run is the search's to decide
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.isModal());
    EXPECT_FALSE(fs::exists(exportDir.folder() + "results.xls"));
    EXPECT_TRUE(fs::exists(exportDir.folder() + "Results.html"));
}

TEST_F(TexpDlg, ANoToTheWordQuestionUnchecksTheBox) {
    // Replaces the fixture's function completely, so the program folder has to be set again here.
    host.snapshot = [this] {
        ExportSnapshot s = test::SampleExportSnapshot(exportDir.folder());
        s.ProgramFolder = programDir.folder();
        s.ResultCount = 1001;
        return s;
    };
    Control<QCheckBox>("Checkdoc")->setChecked(true);
    // The answer must be queued before the run, because the dialog asks in the middle of
    // buexportClick.
    boxes.Script({mrNo});
    dlg.buexportClick();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The No reaches the widget as well as the run: no document is written and the box ends up
    // unchecked.
    EXPECT_FALSE(Control<QCheckBox>("Checkdoc")->isChecked());
    EXPECT_FALSE(fs::exists(exportDir.folder() + "Results.doc"));
}

TEST_F(TexpDlg, ShowOffersTheWordDocumentAndClosingSavesTheSettings) {
    Control<QCheckBox>("Checkdoc")->setChecked(true);
    dlg.show();
    EXPECT_TRUE(Control<QCheckBox>("Checkdoc")->isEnabled());  // our own writer is always there
    EXPECT_TRUE(Control<QCheckBox>("Checkdoc")->isChecked());
    EXPECT_EQ(Control<QProgressBar>("QKGauge1")->value(), 0);

    Control<QLineEdit>("edit_csv")->setText(QStringLiteral(","));
    Control<QCheckBox>("Checkxml")->setChecked(false);
    dlg.SetAutoExportChecked(true);
    // Closing is what stores the settings; the load below reads them from storage, not from the
    // dialog.
    dlg.close();
    EXPECT_FALSE(dlg.isVisible());
    const ExportSettings stored = LoadExportSettings();
    EXPECT_EQ(stored.CSV_Separator, ",");
    EXPECT_FALSE(stored.ExportToXML);
    EXPECT_TRUE(stored.ExportToDOC);
    EXPECT_TRUE(stored.AutoExport);

    // A second dialog proves the round trip: every stored field has to survive ApplySettings and
    // come back equal from Settings.
    Texp_dlg fresh(host, abortFlag);
    fresh.ApplySettings(stored);
    EXPECT_EQ(fresh.Settings(), stored);
}

TEST_F(TexpDlg, HelpAndXmlSettingsGoThroughTheMainWindow) {
    Control<QPushButton>("Buhelp")->click();
    Control<QPushButton>("BuXMLSettings")->click();
    // The one-element vector means the topic was requested once; opening the XML settings must not
    // add another.
    EXPECT_EQ(host.topics, std::vector<int>{10029});
    EXPECT_EQ(host.xmlPreferences, 1);
}

}  // namespace
}  // namespace tf
