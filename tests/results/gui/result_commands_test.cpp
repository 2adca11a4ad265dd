/*
 * Drives the commands of a real Tres_dlg against a recording host: the strings left in host.calls
 * show what the program was asked to open, and host.boxes takes the message boxes and hands out
 * the answers queued with Script. The fixture gives each test the same result tree with some files
 * already handled. A test then sets the focus or the check marks, triggers actions or calls
 * handlers, and compares calls, boxes, labels and nodes. host.calls gathers across commands, so it
 * is cleared before the next one is looked at.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeView>

#include "results/gui/result_commands.h"
#include "results/gui/result_tree_model.h"
#include "results/gui/tres_dlg.h"
#include "services/language.h"
#include "support/recording_result_window_host.h"
#include "support/scoped_home.h"
#include "support/selection_store.h"
#include "support/step_log_capture.h"

namespace tf {
namespace {

// Members are built in the order written and destroyed in reverse. before must copy the default
// locale ahead of SetUp, and dlg is given host by reference, so host has to come first.
class ResultCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        SetActiveLanguage(LangGerman);
        dlg.SetMessageService(&host.boxes);
        dlg.BuildResultTree(test::SelectionResult());
        test::MarkHandledFiles(dlg.Tree());
    }
    void TearDown() override {
        QLocale::setDefault(before);
        SetActiveLanguage(LangGerman);
    }

    ResultCommands& Commands() { return dlg.Commands(); }
    void Select(const std::string& name) {
        // An empty name means the header of the first group, written as file -1. The ASSERT below
        // leaves only this helper, not the test that called it.
        const NodeRef ref = name.empty() ? NodeRef{0, -1} : test::FileNamed(dlg.Tree(), name);
        ASSERT_TRUE(ref.Valid()) << name;
        const QModelIndex index = dlg.Model().IndexOf(ref);
        dlg.vst1()->setCurrentIndex(index);
        // The view keeps the current row and the selected rows apart. Both are set, and
        // SelectedName reads the selection.
        dlg.vst1()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    std::string SelectedName() {
        const QModelIndexList rows = dlg.vst1()->selectionModel()->selectedRows();
        if (rows.isEmpty())
            return {};
        return dlg.Tree().Node(dlg.Model().RefOf(rows.front()))->Data.Name;
    }
    QAction* Action(const char* name) { return dlg.findChild<QAction*>(QString::fromLatin1(name)); }
    template <class W>
    W* Control(const char* name) {
        return dlg.findChild<W*>(QString::fromLatin1(name));
    }
    bool Disabled(const std::string& name) { return dlg.Tree().Node(test::FileNamed(dlg.Tree(), name))->Disabled(); }

    const QLocale before;
    test::ScopedHome home;
    test::StepLogCapture log;
    test::RecordingResultWindowHost host;
    Tres_dlg dlg{host};
};

// Each command asks the program for what it opens, with the arguments it needs.
TEST_F(ResultCommandsTest, EveryCommandAsksTheProgramForWhatItOpens) {
    Select("readme.txt");
    host.associatedProgram = "/usr/bin/viewer";
    host.fileOwner = "anna";
    // calls is the full list expected after one trigger, so an action that asks twice, or for
    // something else as well, fails. Pairs such as InterneAnsicht1 and InterneAnsicht2 are
    // separate actions that must make the same call.
    const struct Case {
        const char* action;
        std::vector<std::string> calls;
    } cases[] = {
        {"Lschen1", {"delete"}},
        {"Umbenennen1", {"move"}},
        {"AlleFormate1", {"export"}},
        {"Referenzordner1", {"references"}},
        {"JobVerwaltung1", {"job"}},
        {"Listeanzeigen1", {"job-excludes"}},
        {"InterneAnsicht1", {"viewer:1:/data/readme.txt"}},
        {"InterneAnsicht2", {"viewer:1:/data/readme.txt"}},
        {"ExterneAnsicht1", {"open:/data/readme.txt"}},
        {"ExterneAnsicht2", {"open:/data/readme.txt"}},
        {"OrdnerimExplorerffnen1", {"folder:/data/"}},
        {"OrdnerimExplorerffnen2", {"folder:/data/"}},
        {"berErgebnisfenster1", {"help:10034"}},
        {"berReferenzordner1", {"help:10033"}},
        {"Fensterschlieen1", {"closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        host.calls.clear();
        QAction* action = Action(c.action);
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_EQ(host.calls, c.calls);
    }
    // The host got its owner only after readme.txt had been selected, so the label must have been
    // filled later, while the commands ran.
    EXPECT_EQ(Control<QLabel>("lbl_owner")->text(), QStringLiteral("anna"));
    // Before any export the pack command warns; Cancel opens nothing, OK the archive dialog.
    test::RecordingResultWindowHost freshHost;
    // A second window is needed because AlleFormate1 has already changed the export state of dlg.
    // Two clicks with the answers Cancel and OK leave one "archive" call, from the second click.
    Tres_dlg fresh(freshHost);
    fresh.SetMessageService(&freshHost.boxes);
    freshHost.boxes.Script({mrCancel, mrOk});
    fresh.Commands().Komprimieren1Click();
    fresh.Commands().Komprimieren1Click();
    EXPECT_EQ(freshHost.calls, std::vector<std::string>{"archive"});
    EXPECT_TRUE(Commands().ExportOffered());  // "Alle Formate..." was opened above
    host.calls.clear();
    // The number of boxes must not grow from here: once an export was offered, packing goes ahead
    // without the warning.
    const size_t boxes = host.boxes.Boxes().size();
    Commands().Komprimieren1Click();
    EXPECT_EQ(host.calls, std::vector<std::string>{"archive"});
    EXPECT_EQ(host.boxes.Boxes().size(), boxes);
}

// The popup's view items write a step-log line before their view and one after it.
TEST_F(ResultCommandsTest, PopupViewsLogTheirStartAndEnd) {
    Select("readme.txt");
    host.associatedProgram = "/usr/bin/viewer";
    const struct Case {
        const char* action;
        const char* start;
        const char* end;
    } cases[] = {
        {"InterneAnsicht2", "resdlg 69 Start internal view", "resdlg 70 End of internal view"},
        {"ExterneAnsicht2", "resdlg 71 Start of external view", "resdlg 72 End of external view"},
        {"OrdnerimExplorerffnen2", "resdlg 82 Start of display directory", "resdlg 83 End of display directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // The log runs on through the loop, so its length before the trigger marks where this
        // command's lines begin. Other lines may stand between start and end, which is why the end
        // is looked for at the back.
        const size_t from = log.Entries().size();
        QAction* action = Action(c.action);
        ASSERT_NE(action, nullptr);
        action->trigger();
        const std::vector<std::string> entries = log.Entries();
        ASSERT_GE(entries.size(), from + 2);
        EXPECT_EQ(entries[from], c.start);
        EXPECT_EQ(entries.back(), c.end);
    }
}

TEST_F(ResultCommandsTest, ViewsTakeTheSelectedFileAndNothingElse) {
    // A group node: no file, only "no information".
    Select("");
    Commands().InterneAnsicht1Click();
    Commands().ExterneAnsicht1Click();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(Control<QLabel>("Lbl_progr")->text(), QStringLiteral("Keine Informationen gefunden!"));
    // A handled file is no candidate either.
    Select("gone.jpg");
    Commands().InterneAnsicht1Click();
    EXPECT_TRUE(host.calls.empty());
    // Without an associated program the external view starts nothing.
    Select("readme.txt");
    // associatedProgram is still empty at this point; it is filled in just below.
    Commands().ExterneAnsicht1Click();
    EXPECT_TRUE(host.calls.empty());
    // With the preference on, the user is asked first; No opens nothing.
    host.associatedProgram = "/usr/bin/viewer";
    host.confirmAppStart = true;
    // The first click takes No and leaves calls empty, the second takes Yes and opens the file.
    host.boxes.Script({mrNo, mrYes});
    Commands().ExterneAnsicht1Click();
    EXPECT_TRUE(host.calls.empty());
    Commands().ExterneAnsicht1Click();
    EXPECT_EQ(host.calls, std::vector<std::string>{"open:/data/readme.txt"});
}

// The exclude commands add lower-case entries once, disable the nodes and save as the menu says.
TEST_F(ResultCommandsTest, ExcludeCommandsAddTheEntriesDisableTheNodesAndSave) {
    test::SetCheckedNames(dlg.Tree(), {"readme.txt", "photo.JPG"});
    host.boxes.Script({mrCancel});
    Commands().Dateienhinzufgen1Click();
    EXPECT_TRUE(host.calls.empty());
    host.boxes.Script({mrOk});
    Commands().Dateienhinzufgen1Click();
    // The paths are joined by a bar and photo.JPG has become photo.jpg. The 1 at the end asks for
    // saving; the root command below passes 0.
    EXPECT_EQ(host.calls, std::vector<std::string>{"excludes:/data/readme.txt|/data/photo.jpg:1"});
    EXPECT_TRUE(Disabled("readme.txt"));
    EXPECT_TRUE(Disabled("photo.JPG"));
    // Both checked files are disabled now, so no checked size is left to add up.
    EXPECT_EQ(Control<QLabel>("freesize")->text(), QStringLiteral("0 Bytes"));

    // The folder of the focused file, and below it; "/data" does not reach "/database/".
    host.calls.clear();
    // The folder and root commands go by the focused row, not by the check marks. txt2html.exe
    // lies in /data/sub/, which becomes the entry.
    Select("txt2html.exe");
    host.boxes.Script({mrOk});
    Commands().Verzeichnishinzufgen1Click();
    EXPECT_EQ(host.calls, std::vector<std::string>{"excludes:/data/sub/:1"});
    EXPECT_TRUE(Disabled("txt2html.exe"));
    EXPECT_FALSE(Disabled("NOTES"));

    // The root: the mount point of the focused file's folder; only files on that file system, unsaved.
    host.calls.clear();
    // Both mounts are prefixes of the folder of photo.jpg. The longer one has to win, or "/" would
    // be excluded and second.bin with it.
    host.mounts = {"/", "/mnt/usb/"};
    Select("photo.jpg");
    host.boxes.Script({mrOk});
    Commands().SelektiertesWurzelverzeichnisRoothinzufgen1Click();
    EXPECT_EQ(host.calls, std::vector<std::string>{"excludes:/mnt/usb/:0"});
    EXPECT_TRUE(Disabled("photo.jpg"));
    EXPECT_FALSE(Disabled("second.bin"));  // on "/", not on "/mnt/usb/"
}

TEST_F(ResultCommandsTest, TreeSearchFindsResumesAndStartsOverAfterTheTreeIsReplaced) {
    Commands().Suchen1Click();
    auto* edit = Control<QLineEdit>("editsearch");
    auto* next = Control<QPushButton>("bunextsearch");
    ASSERT_TRUE(edit && next);
    // There is no hit yet to go on from, so the button waits for a successful search.
    EXPECT_FALSE(next->isEnabled());
    edit->setText(QStringLiteral(".bin"));
    Commands().bustartsearchClick();
    EXPECT_EQ(SelectedName(), "first.bin");  // handled files are searched too
    EXPECT_TRUE(next->isEnabled());
    EXPECT_TRUE(Action("forwardsearch")->isEnabled());
    Commands().bunextsearchClick();
    EXPECT_EQ(SelectedName(), "second.bin");
    Commands().bunextsearchClick();
    EXPECT_EQ(SelectedName(), "third.bin");
    Commands().bunextsearchClick();  // nothing after the last hit
    EXPECT_EQ(host.boxes.Boxes().back().Text, "Nichts gefunden!");
    EXPECT_FALSE(next->isEnabled());

    // Whole words, case-sensitive.
    Control<QCheckBox>("checkwholeword")->setChecked(true);
    // photo.JPG stands before photo.jpg in the same group, so a search that ignored case would
    // stop one node too early.
    edit->setText(QStringLiteral("photo.jpg"));
    Commands().bustartsearchClick();
    EXPECT_EQ(SelectedName(), "photo.jpg");
    // A replaced tree has no resume point: "Weiter" starts from the first node.
    EXPECT_TRUE(Commands().SearchResumeNode().Valid());
    // The resume point refers to a node of the old tree. In the new one the same reference could
    // stand for another file or for none, so it has to be dropped.
    dlg.BuildResultTree(test::SelectionResult());
    EXPECT_FALSE(Commands().SearchResumeNode().Valid());
    edit->setText(QStringLiteral("readme.txt"));
    Commands().bustartsearchClick();
    EXPECT_EQ(SelectedName(), "readme.txt");
    // An empty text finds nothing.
    edit->clear();
    const size_t boxes = host.boxes.Boxes().size();
    Commands().bustartsearchClick();
    EXPECT_EQ(host.boxes.Boxes().size(), boxes + 1);
}

// While a search, a save, a load or an action runs, no command starts beside it.
TEST_F(ResultCommandsTest, CommandsWaitWhileWorkRuns) {
    Select("readme.txt");
    host.blocked = true;
    // Alleselektieren2 normally puts a question, so the empty box list shows that the block is
    // tested before a question is asked and not just before the host is called.
    for (const char* name : {"Lschen1", "Umbenennen1", "Komprimieren1", "AlleFormate1", "InterneAnsicht1",
                             "ExterneAnsicht1", "Dateienhinzufgen1", "Alleselektieren2"}) {
        SCOPED_TRACE(name);
        Action(name)->trigger();
    }
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(host.boxes.Boxes().empty());
    // Closing still works.
    Commands().Fensterschlieen1Click();
    EXPECT_EQ(host.calls, std::vector<std::string>{"closed"});
}

TEST_F(ResultCommandsTest, EscClosesTheWindowWithAnyModifierAndTheKeysStandOnTheirItems) {
    dlg.show();
    for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        host.calls.clear();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, mods);
        // The key goes straight to the tree view and has to reach the window's close command from
        // there. Closing hides the window, so it is shown again for the next round.
        QApplication::sendEvent(dlg.vst1(), &esc);
        EXPECT_EQ(host.calls, std::vector<std::string>{"closed"});
        EXPECT_FALSE(dlg.isVisible());
        dlg.show();
    }
    const std::pair<const char*, const char*> keys[] = {
        {"Lschen1", "F8"}, {"Umbenennen1", "F6"}, {"Komprimieren1", "F7"}, {"Fensterschlieen1", "F11"},
        {"Suchen1", "Ctrl+F"}, {"forwardsearch", "Alt+N"}, {"InterneAnsicht1", "F3"}, {"ExterneAnsicht1", "F4"},
        {"OrdnerimExplorerffnen1", "F5"}, {"Referenzordner1", "Alt+R"},
    };
    for (const auto& [name, key] : keys) {
        SCOPED_TRACE(name);
        // toString gives the portable form by default, so the expected key names do not depend on
        // platform or language.
        EXPECT_EQ(Action(name)->shortcut().toString(), QString::fromLatin1(key));
    }
    // The window already exists when the language changes, so its actions must take their new
    // texts in place. TearDown goes back to German.
    SetActiveLanguage(LangEnglish);
    EXPECT_EQ(Action("Lschen1")->text(), QStringLiteral("Delete..."));
    EXPECT_EQ(Action("KompletteListedrucken1")->text(), QStringLiteral("Print complete result"));
}

}  // namespace
}  // namespace tf
