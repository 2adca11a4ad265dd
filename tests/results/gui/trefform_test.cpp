/*
 * Exercises the dialog that keeps a list of reference folders in reference.dat and uses it to set
 * marks in the result tree. The fake host supplies the tree, the folders for the list file,
 * scripted choosers and message boxes, and records what the dialog asks of it. A test usually
 * writes reference.dat, opens the dialog, which loads the list, and calls the button handlers
 * directly. A compare then shows its result as marks in the tree, a summary step number and
 * entries in the captured log. Language is shared by the whole program, so it is set back around
 * each test.
 */
#include "results/gui/trefform.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>

#include "results/result_tree.h"
#include "services/atomic_file.h"
#include "services/language.h"
#include "support/fake_job_form_host.h"
#include "support/fake_message_service.h"
#include "support/selection_store.h"
#include "support/step_log_capture.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// Collects requests in plain vectors so that tests can compare a whole sequence at once, including
// the case that nothing was asked.
class FakeReferenceHost final : public ReferenceFolderHost {
public:
    ResultTree tree;
    std::vector<int32_t> summaries;
    std::vector<int32_t> helpTopics;
    test::FakeMessageService boxes;
    test::FakeJobDialogs dialogs;
    test::TempDir program, data;
    // These two copies start out as real temporary folders, and a test may point them at a missing
    // one to make saving fail. They are initialised from program and data, which therefore have to
    // be declared first.
    std::string programFolder = program.folder();
    std::string dataFolder = data.folder();

    ResultTree& Tree() override { return tree; }
    void UpdateSelectionInfo(int32_t stepNo) override { summaries.push_back(stepNo); }
    MessageService& Messages() override { return boxes; }
    JobDialogs& Dialogs() override { return dialogs; }
    void ShowHelpTopic(QWidget*, int32_t topic) override { helpTopics.push_back(topic); }
    std::string ProgramFolder() override { return programFolder; }
    std::string DataFolder() override { return dataFolder; }
};

class TrefformTest : public ::testing::Test {
protected:
    void SetUp() override { SetActiveLanguage(LangGerman); }
    void TearDown() override { SetActiveLanguage(LangGerman); }

    QListWidget* List() const { return dlg.findChild<QListWidget*>(QStringLiteral("reflist")); }
    QPushButton* Button(const char* name) const { return dlg.findChild<QPushButton*>(QString::fromLatin1(name)); }
    // Reads the text the widget shows. Folders() on the dialog is used where bytes matter, since a
    // name that is no UTF-8 does not survive the way through QString.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < List()->count(); ++i)
            lines.push_back(List()->item(i)->text().toStdString());
        return lines;
    }

    // The log capture comes first and the dialog last, so entries are captured for the dialog's
    // whole life and the host outlives the dialog.
    test::StepLogCapture log;
    FakeReferenceHost host;
    Trefform dlg{host};
};

TEST_F(TrefformTest, TheListIsLoadedAtEveryShowEditedAndSavedWithItsBytes) {
    // The empty line in the middle is skipped on loading: three lines in the file give two
    // entries.
    host.program.write("reference.dat", "/keep/\r\n\r\n/photos/\r\n");
    dlg.Open();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"/keep/", "/photos/"}));

    // A folder whose name is no UTF-8 goes into the file byte for byte.
    const std::string odd = host.program.folder() + "odd\xFF";
    fs::create_directory(odd);
    // Three answers for three clicks: a folder that exists, a cancelled chooser and a folder that
    // does not exist. Two entries were loaded and just the first answer adds one, which makes
    // three.
    host.dialogs.folders = {odd, std::nullopt, host.program.folder() + "missing"};
    dlg.BuAddClick();
    dlg.BuAddClick();
    dlg.BuAddClick();
    EXPECT_EQ(host.dialogs.asked, (std::vector<std::string>{"folder:Verzeichnisauswahl|Wählen Sie das Verzeichnis aus:",
                                                            "folder:Verzeichnisauswahl|Wählen Sie das Verzeichnis aus:",
                                                            "folder:Verzeichnisauswahl|Wählen Sie das Verzeichnis aus:"}));
    ASSERT_EQ(dlg.Folders().size(), 3u);
    // The chooser's answer has no trailing "/"; the dialog appends it before the folder goes into
    // the list.
    EXPECT_EQ(dlg.Folders()[2], odd + "/");

    List()->clearSelection();
    dlg.BuRemoveClick();  // nothing selected: nothing removed
    EXPECT_EQ(dlg.Folders().size(), 3u);
    // Row 0 is /keep/, so the saved file must hold /photos/ and the odd folder, each closed by CR
    // LF.
    List()->setCurrentRow(0);
    dlg.BuRemoveClick();
    dlg.BuSaveClick();
    std::string text;
    ASSERT_TRUE(ReadWholeFileText(host.program.folder() + "reference.dat", text));
    EXPECT_EQ(text, "/photos/\r\n" + odd + "/\r\n");
    EXPECT_TRUE(host.boxes.Boxes().empty());

    // What was not saved is gone at the next show; a list that cannot be read keeps the lines shown.
    dlg.BuCancelClick();
    EXPECT_FALSE(dlg.isVisible());
    List()->addItem(QStringLiteral("/unsaved/"));
    dlg.Open();
    EXPECT_EQ(dlg.Folders().size(), 2u);
    // The list is read when the dialog is shown. Open on a dialog that is still visible would
    // bring no new show, so it is hidden first.
    dlg.hide();
    fs::remove(host.program.path() / "reference.dat");
    dlg.Open();
    EXPECT_EQ(dlg.Folders().size(), 2u);
}

TEST_F(TrefformTest, AListThatCannotBeSavedIsReportedAndTheDialogStays) {
    // With the program folder missing, the save falls back to the data folder and reports nothing,
    // as one of the two places worked.
    host.programFolder = host.program.folder() + "missing/";
    dlg.Open();
    host.dialogs.folders = {host.program.folder()};
    dlg.BuAddClick();
    dlg.BuSaveClick();
    EXPECT_TRUE(fs::exists(host.data.path() / "reference.dat"));
    EXPECT_TRUE(host.boxes.Boxes().empty());

    // Now both places fail. One box names both paths, so the user sees everywhere the save was
    // tried, and the dialog stays open with the list intact.
    host.dataFolder = host.data.folder() + "missing/";
    dlg.BuSaveClick();
    ASSERT_EQ(host.boxes.Boxes().size(), 1u);
    EXPECT_EQ(host.boxes.Boxes()[0].Kind, MsgKind::Error);
    EXPECT_NE(host.boxes.Boxes()[0].Text.find(host.programFolder + "reference.dat"), std::string::npos);
    EXPECT_NE(host.boxes.Boxes()[0].Text.find(host.dataFolder + "reference.dat"), std::string::npos);
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(TrefformTest, CompareNeedsAListAndATreeThenSetsTheMarksAndSaysDone) {
    dlg.Open();
    // An empty list is refused before the tree is looked at; the tree is empty here too, yet the
    // box speaks of the reference folders.
    dlg.BuCompareClick();
    ASSERT_EQ(host.boxes.Boxes().size(), 1u);
    EXPECT_EQ(host.boxes.Boxes()[0].Text, "Sie müssen erst die Referenzordner definieren!");
    EXPECT_EQ(host.boxes.Boxes()[0].Buttons, ButtonSet(MsgButton::Cancel));

    // The entry is written without a closing "/" on purpose. A plain prefix test would then also
    // take in /database/, so the compare has to respect the end of a folder name.
    host.program.write("reference.dat", "/data\r\n");
    dlg.hide();
    dlg.Open();
    dlg.BuCompareClick();
    ASSERT_EQ(host.boxes.Boxes().size(), 2u);
    EXPECT_EQ(host.boxes.Boxes()[1].Text, "Sie müssen erst eine Suche starten.");
    EXPECT_EQ(host.boxes.Boxes()[1].Kind, MsgKind::Error);
    // A refused compare must not touch the selection summary.
    EXPECT_TRUE(host.summaries.empty());

    test::FillSelectionStore(host.tree);
    dlg.BuCompareClick();
    // /data holds /data/sub/ but not /database/ nor /Data/.
    EXPECT_EQ(test::CheckedNames(host.tree), (std::set<std::string>{"NOTES", "first.bin"}));
    EXPECT_EQ(host.summaries, std::vector<int32_t>{27782});
    ASSERT_EQ(host.boxes.Boxes().size(), 3u);
    EXPECT_EQ(host.boxes.Boxes()[2].Kind, MsgKind::Information);
    EXPECT_EQ(host.boxes.Boxes()[2].Text, "Fertig!");
    EXPECT_FALSE(dlg.isVisible());
    const QProgressBar* gauge = dlg.findChild<QProgressBar*>(QStringLiteral("gauge20"));
    // The gauge runs over the nodes of the tree, groups included, and must end full.
    EXPECT_EQ(gauge->value(), gauge->maximum());
    EXPECT_EQ(gauge->maximum(), host.tree.NodeCount());
    const auto entries = log.Entries();
    EXPECT_EQ(entries.front(), "ref_form 4567 Processing reference list...");
    EXPECT_EQ(entries.back(), "ref_form 9670 Selection using reference folder successful terminated");
}

TEST_F(TrefformTest, EscDuringACompareStopsItAtTheNextHundredNodes) {
    auto folders = std::make_shared<FolderTable>();
    const int32_t keep = folders->RegisterFolder("/keep/");
    const int32_t other = folders->RegisterFolder("/other/");
    std::vector<TreeGroup> groups;
    // Each group has its own node and two files, 300 x 3 = 900 nodes in all, so the run goes well
    // past the first point where it looks for Esc.
    for (int g = 0; g < 300; ++g) {
        TreeGroup group;
        group.Node.Data.Checksum = "G";
        for (const int32_t folder : {keep, other}) {
            TreeNode file;
            file.Data = Datei{"f" + std::to_string(g), folder, 7, "G", 0};
            file.CheckType = kCheckTypeCheckBox;
            group.Children.push_back(file);
        }
        groups.push_back(std::move(group));
    }
    host.tree.Replace(std::move(groups), folders);
    host.program.write("reference.dat", "/keep/\r\n");
    dlg.Open();
    // postEvent only queues the key, so it is delivered when the compare itself processes events.
    // With sendEvent it would arrive before the run had begun. The queue takes over the event,
    // hence the new without a delete.
    QCoreApplication::postEvent(&dlg, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    dlg.BuCompareClick();
    // A stopped run reports its own step number, 27799 where a completed one gives 27782, and
    // closes the dialog without a box.
    EXPECT_EQ(host.summaries, std::vector<int32_t>{27799});
    EXPECT_TRUE(host.boxes.Boxes().empty());
    EXPECT_FALSE(dlg.isVisible());
    // 33 groups of three nodes lie before node 100.
    EXPECT_EQ(test::CheckedNames(host.tree).size(), 33u);
    const auto entries = log.Entries();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "refform 3993 Seleection aborted"), entries.end());

    // The next run starts afresh.
    dlg.Open();
    dlg.BuCompareClick();
    // The stop request of the last run must be cleared, or this run would end early again; now
    // every one of the 300 groups has a mark.
    EXPECT_EQ(test::CheckedNames(host.tree).size(), 300u);
}

TEST_F(TrefformTest, HelpAndCaptionsInBothLanguages) {
    dlg.BuHelpClick();
    EXPECT_EQ(host.helpTopics, std::vector<int32_t>{10033});
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Referenzordner:"));
    EXPECT_EQ(Button("BuSave")->text(), QStringLiteral("Liste speichern"));
    SetActiveLanguage(LangEnglish);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Reference folder:"));
    EXPECT_EQ(Button("BuCompare")->text(), QStringLiteral("Compare"));
    // The caption changed with the language, so the button must have been resized to hold the new
    // text.
    EXPECT_EQ(Button("BuSave")->width() >= Button("BuSave")->sizeHint().width(), true);
    // The test wrote no reference.dat, so the list is empty and the compare is refused with the
    // English text.
    dlg.Open();
    dlg.BuCompareClick();
    EXPECT_EQ(host.boxes.Boxes().back().Text, "First you must define the reference folder!");
}

}  // namespace
}  // namespace tf
