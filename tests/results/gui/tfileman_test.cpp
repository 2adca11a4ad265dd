/*
 * Tests the dialog that deletes, trashes, wipes or archives the checked files of a result tree,
 * using real files in temporary folders and a fake host. Each button click runs to its end before
 * returning: an optional question, then the files one after another, then a box with the outcome.
 * The tests then compare the disk, the tree nodes, the boxes shown and the last report. Handled
 * files lose their mark, while refused or changed ones keep their node and content. Host switches
 * such as confirm and restore.available must be set before the click.
 */
#include "results/gui/tfileman.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "services/language.h"
#include "services/reghelp.h"
#include "services/restore_points.h"
#include "support/action_tree.h"
#include "support/fake_file_action_host.h"
#include "support/scoped_home.h"
#include "support/step_log_capture.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using Op = test::FakeFileLayer::Op;

// The declaration order matters: the host needs the trash folder, the file tree needs the host's
// tree, and the dialog needs the host.
class TfilemanTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetActiveLanguage(LangGerman);
        // This counter outlives a single fixture, so without the reset a test would depend on
        // those that ran before it.
        RestorePointSequence() = 0;
    }
    void TearDown() override { SetActiveLanguage(LangGerman); }

    template <typename T>
    T* Control(const char* name) {
        return dlg.findChild<T*>(QString::fromLatin1(name));
    }
    void Click(const char* button) { Control<QPushButton>(button)->click(); }
    // Throws when there are fewer boxes than expected, which is why tests first assert the number
    // of boxes.
    std::string BoxText(size_t i) const { return host.boxes.Boxes().at(i).Text; }

    test::ScopedHome home;
    test::TempDir trashDir;
    test::FakeFileActionHost host{trashDir.folder()};
    test::ActionTree files{host.tree};
    Tfileman dlg{host};
};

TEST_F(TfilemanTest, ControlsTextsAndTheCountInBothLanguages) {
    for (const char* b : {"BuExplorer", "Burecycle", "BuArchive", "BuWipe", "BuHelp", "BuExit"})
        EXPECT_NE(Control<QPushButton>(b), nullptr) << b;
    for (const char* l : {"lbl_count", "Memo1", "Memo2", "Memo3", "Memo4", "sLabel1", "Label6", "Label5", "lbl_explorer"})
        EXPECT_NE(Control<QLabel>(l), nullptr) << l;
    EXPECT_NE(Control<QProgressBar>("passgauge"), nullptr);
    EXPECT_NE(Control<QProgressBar>("gauge"), nullptr);
    EXPECT_TRUE(Control<QCheckBox>("checksr")->isChecked());
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Dateien löschen"));
    EXPECT_EQ(Control<QPushButton>("BuWipe")->text(), QStringLiteral("Sicher überschreiben!"));
    EXPECT_EQ(Control<QComboBox>("cb_method")->itemText(3), QStringLiteral("Gutmann (35 Durchgänge)"));

    // Only even indexes are checked: 0, 2, up to 1232, which makes 617 of the 1234 files, the
    // number the label must show.
    for (int i = 0; i < 1234; ++i)
        files.Add("f/" + std::to_string(i), "x", i % 2 == 0);
    QWidget results;
    results.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());  // a centred dialog stays on it
    results.show();
    dlg.Open(&results);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.isModal());
    EXPECT_EQ(Control<QLabel>("lbl_count")->text(), QStringLiteral("617 Dateien selektiert!"));
    EXPECT_EQ(dlg.frameGeometry().center(), results.frameGeometry().center());

    // The count label is rebuilt in the new language and has to keep its number.
    SetActiveLanguage(LangEnglish);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Delete files"));
    EXPECT_EQ(Control<QLabel>("lbl_count")->text(), QStringLiteral("617 files selected!"));
    EXPECT_EQ(Control<QPushButton>("Burecycle")->text(), QStringLiteral("Move files into Recycle Bin"));
    EXPECT_EQ(Control<QComboBox>("cb_method")->itemText(0), QStringLiteral("Random data (1 pass)"));
}

TEST_F(TfilemanTest, TrashTakesTheCheckedFilesAfterTheQuestionAndDisablesTheirNodes) {
    const std::string a = files.Add("a/1.txt", "0123456789");
    const std::string b = files.Add("b/1.txt", "0123456789");
    const std::string kept = files.Add("c/1.txt", "0123456789", false);
    // One answer is enough for the two boxes: it goes to the question, and the second box only
    // reports the outcome.
    host.boxes.Script({mrYes});
    Click("Burecycle");
    ASSERT_EQ(host.boxes.Boxes().size(), 2u);
    EXPECT_EQ(BoxText(0), "Wollen Sie wirklich alle 2 markierten Dateien löschen ?");
    // Cancel is the default, so pressing Enter by habit deletes nothing.
    EXPECT_EQ(host.boxes.Boxes()[0].DefaultButton, MsgButton::Cancel);
    // Two checked files of 10 bytes each give 20; the unchecked third adds nothing.
    EXPECT_EQ(BoxText(1), "Alle Dateien verarbeitet und 20 Bytes freigeben. Fertig !");
    EXPECT_EQ(host.trash.taken, (std::vector<std::string>{a, b}));
    EXPECT_TRUE(files.Handled(a));
    EXPECT_TRUE(files.Handled(b));
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_FALSE(files.Handled(kept));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"summary 27810"}));
    EXPECT_FALSE(Control<QLabel>("lbl_explorer")->isVisible());
}

TEST_F(TfilemanTest, CancelAtTheQuestionTouchesNothing) {
    // Restore points are made available so that the empty request list below means something: the
    // question comes before any restore point.
    host.restore.available = true;
    const std::string a = files.Add("a/1.txt", "0123456789");
    host.boxes.Script({mrCancel});
    Click("BuExplorer");
    host.boxes.Script({mrCancel});
    Click("BuWipe");
    // One question per click and no closing box, since a cancelled run has no outcome to report.
    EXPECT_EQ(host.boxes.Boxes().size(), 2u);
    EXPECT_TRUE(fs::exists(a));
    EXPECT_TRUE(host.tree.IsMarked(files.RefOf(a)));
    EXPECT_TRUE(host.restore.requests.empty());
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(TfilemanTest, EveryFileLeftIsNamedAndNeverDeletedInstead) {
    test::StepLogCapture log;
    // Without the question, the closing box is the only one, so it is found at index 0.
    host.confirm = false;
    const std::string done = files.Add("a/1.txt", "0123456789");
    const std::string refused = files.Add("b/1.txt", "0123456789");
    const std::string changed = files.Add("c/1.txt", "0123456789");
    // Rewritten after it entered the tree: 12 bytes now against 10 then, so the file no longer
    // matches what the search found.
    files.dir().write("c/1.txt", "edited since");
    // The fake trash turns this path down. The dialog must then leave the file alone and not fall
    // back to deleting it for good.
    host.trash.refuse.insert(refused);
    Click("Burecycle");
    ASSERT_EQ(host.boxes.Boxes().size(), 1u);
    const MessageBoxRequest& box = host.boxes.Boxes()[0];
    EXPECT_EQ(box.Kind, MsgKind::Warning);
    EXPECT_NE(box.Text.find("1 von 3 Dateien verarbeitet, 10 Bytes freigegeben."), std::string::npos) << box.Text;
    EXPECT_NE(box.Text.find(refused + ": vom Papierkorb nicht angenommen und darum nicht gelöscht"), std::string::npos)
        << box.Text;
    EXPECT_NE(box.Text.find(changed + ": seit der Suche verändert"), std::string::npos) << box.Text;
    EXPECT_TRUE(box.Details.empty());  // the text holds the whole list
    EXPECT_TRUE(files.Handled(done));
    EXPECT_EQ(test::FileText(refused), "0123456789");
    EXPECT_EQ(test::FileText(changed), "edited since");
    // Files that were left stay marked, so the same selection can be tried again.
    EXPECT_TRUE(host.tree.IsMarked(files.RefOf(refused)));
    EXPECT_TRUE(host.tree.IsMarked(files.RefOf(changed)));
    const auto lines = log.Entries();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "fileprog 9 File " + changed + " not deleted, changed since the search"),
              lines.end());
}

TEST_F(TfilemanTest, EscStopsTheRunAfterTheFileInHand) {
    host.confirm = false;
    std::vector<std::string> paths;
    for (int i = 0; i < 4; ++i)
        paths.push_back(files.Add("f" + std::to_string(i) + "/x", "data"));
    // The hook fires inside the run, just before the second file is examined. sendEvent delivers
    // the key at once, so the stop request arrives with that file in hand: files 0 and 1 go, 2 and
    // 3 stay.
    host.files.Before(Op::LinkStat, paths[1], [&](const std::string&, const std::string&) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&dlg, &esc);
    });
    Click("BuExplorer");
    EXPECT_FALSE(fs::exists(paths[0]));
    EXPECT_FALSE(fs::exists(paths[1]));
    EXPECT_TRUE(fs::exists(paths[2]));
    EXPECT_TRUE(fs::exists(paths[3]));
    EXPECT_FALSE(files.Handled(paths[2]));
    EXPECT_EQ(dlg.LastReport().End, RunEnd::Stopped);
    ASSERT_EQ(host.boxes.Boxes().size(), 1u);
    EXPECT_NE(BoxText(0).find("abgebrochen"), std::string::npos);
    // A stopped run has to release the dialog just like a finished one, or its buttons would stay
    // disabled.
    EXPECT_FALSE(dlg.Running());
    EXPECT_TRUE(Control<QPushButton>("BuExplorer")->isEnabled());
}

TEST_F(TfilemanTest, GutmannWipesEveryCheckedFileWith35PassesAndARefusedFileKeepsItsNode) {
    host.confirm = false;
    const std::string a = files.Add("a/secret", std::string(3000, 's'));
    const std::string linked = files.Add("b/secret", "linked");
    // Gives the same content a second name. Overwriting it would destroy the data under the other
    // name too, so the wipe has to refuse it.
    fs::create_hard_link(linked, files.folder() + "b/other-name");
    dlg.show();
    // Index 3 is the 35-pass entry. It is chosen after show, because FormActivate puts the box
    // back to the first method.
    Control<QComboBox>("cb_method")->setCurrentIndex(3);
    Click("BuWipe");
    EXPECT_FALSE(fs::exists(a));
    EXPECT_TRUE(files.Handled(a));
    EXPECT_EQ(test::FileText(linked), "linked");
    EXPECT_FALSE(files.Handled(linked));
    EXPECT_EQ(Control<QProgressBar>("passgauge")->maximum(), 35);
    ASSERT_EQ(dlg.LastReport().Failures.size(), 1u);
    EXPECT_EQ(dlg.LastReport().Failures[0].Failure, FileFailure::HardLinks);
    // Counts the file's size once, not once per pass, and leaves out the 6 bytes of the refused
    // file.
    EXPECT_EQ(dlg.LastReport().HandledBytes, 3000);
    // Each activation starts with the first method again.
    dlg.FormActivate();
    EXPECT_EQ(Control<QComboBox>("cb_method")->currentIndex(), 0);
}

TEST_F(TfilemanTest, RestorePointsFollowTheBoxAndItIsStored) {
    host.confirm = false;
    host.restore.available = true;
    files.Add("a/1", "1");
    {
        // The inner scope ends this capture before the second one starts, so the later check sees
        // only lines of the second run.
        test::StepLogCapture log;
        Click("BuExplorer");
        ASSERT_EQ(host.restore.requests.size(), 2u);
        EXPECT_EQ(host.restore.requests[1].SequenceNumber, 57);
        EXPECT_FALSE(log.Entries().empty());
    }
    dlg.show();
    Control<QCheckBox>("checksr")->setChecked(false);
    // Hiding the dialog is what stores the box.
    dlg.hide();
    // The default passed here is true, so a missing value would fail the check; false can only
    // come from a stored setting.
    EXPECT_FALSE(ReadRegBool(RegRoot::CurrentUser, ProgramKey, "SRForDelete", true));
    // The first run has deleted its file, so the second needs a new one to work on.
    files.Add("a/2", "2");
    test::StepLogCapture log;
    Click("BuExplorer");
    // Still the two requests of the first run; the unchecked box adds none.
    EXPECT_EQ(host.restore.requests.size(), 2u);
    for (const auto& line : log.Entries())
        EXPECT_EQ(line.find("restore point"), std::string::npos) << line;
    dlg.show();
    EXPECT_FALSE(Control<QCheckBox>("checksr")->isChecked());
}

TEST_F(TfilemanTest, ArchiveAndHelpGoToTheirWindows) {
    host.restore.available = true;
    dlg.show();
    Click("BuHelp");
    Click("BuArchive");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"help 10018", "archive"}));
    // Archiving makes the same pair of restore point requests as deleting, and the dialog then
    // hides.
    EXPECT_EQ(host.restore.requests.size(), 2u);
    EXPECT_FALSE(dlg.isVisible());
}

}  // namespace
}  // namespace tf
