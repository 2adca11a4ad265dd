/*
 * Tests the result window: the tree model under its view, the labels below it and the saving and
 * loading of a result. Result() builds a small search of two groups, BuildResultTree puts it into
 * the window, and marks are then set through the model as the view would do it. From there a
 * change runs on to the checked count, the size label and, for important extensions, the warning
 * boxes. Message boxes are answered from a script, while the host stands in for the rest of the
 * program and for the folder that saved results go to.
 */
#include "results/gui/tres_dlg.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QWindow>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/search/grouping.h"
#include "results/gui/result_tree_model.h"
#include "results/saved_result.h"
#include "services/language.h"
#include "support/recording_result_window_host.h"
#include "support/fake_message_service.h"
#include "support/scoped_home.h"

namespace tf {
namespace {

// The rest of the program as the result window sees it, with the associated program naming the file.
class WindowHost final : public test::RecordingResultWindowHost {
public:
    int turnedOff = 0;
    std::vector<int> helpTopics;
    bool loadButton = true;
    // Gives the setting inherited from the base a name the fixture can bind to; both names are the
    // same variable.
    bool& warnOn = warnImportant;

    // Switches the setting off for real as well as counting, because later marks in the same test
    // depend on it.
    void TurnImportantWarningOff() override {
        warnImportant = false;
        ++turnedOff;
    }
    void ShowHelpTopic(int topic) override { helpTopics.push_back(topic); }
    void SetLoadResultVisible(bool visible) override { loadButton = visible; }
    // The blanks at both ends are there for the test of the click, which expects the label without
    // them.
    std::string AssociatedProgram(const std::string& path) override { return "  /usr/bin/viewer " + path + " "; }
    std::string FileOwner(const std::string&) override { return "anna@host"; }
};

class TresDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetActiveLanguage(LangGerman);
        // The service must be in place before anything can ask, since the tests count on the boxes
        // landing in this fake.
        dlg.SetMessageService(&boxes);
        host.exportFolder = exportDir.folder();
    }

    // Two groups: "AAAA" with a.txt (1,234,567 bytes) and driver.sys in /w/, "BBBB" with two files in /v/.
    SearchResult Result() {
        auto folders = std::make_shared<FolderTable>();
        const int32_t w = folders->RegisterFolder("/w/");
        const int32_t v = folders->RegisterFolder("/v/");
        SearchResult r;
        r.Folders = folders;
        // A Datei holds name, folder index, size, checksum and date. The date counts days from
        // 30.12.1899 with the time as a fraction: 38344.5 is 23.12.2004 at noon. The files of a
        // group share size and checksum.
        r.Groups = {{"AAAA", {Datei{"a.txt", w, 1234567, "AAAA", 38344.5}, Datei{"driver.sys", w, 1234567, "AAAA", 0}}},
                    {"BBBB", {Datei{"c.dll", v, 9, "BBBB", 0}, Datei{"d.dll", v, 9, "BBBB", 0}}}};
        r.CounterText = "Ergebnis: 4";
        return r;
    }
    QString Label(const char* name) const { return dlg.findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    QAction* Action(const char* name) const { return dlg.findChild<QAction*>(QString::fromLatin1(name)); }
    ResultTreeModel& Model() { return dlg.Model(); }
    // A NodeRef is the group's position and the file's position in it; -1 as the second number
    // means the group node itself.
    QModelIndex Index(NodeRef ref, int column = 0) { return Model().IndexOf(ref, column); }
    // Goes through setData with the check role, the same way a click on the box takes. The
    // assertion ends just this helper on failure, not the test that called it.
    void Check(NodeRef ref) { ASSERT_TRUE(Model().setData(Index(ref), Qt::Checked, Qt::CheckStateRole)); }

    test::ScopedHome home;
    test::TempDir exportDir;
    test::FakeMessageService boxes;
    WindowHost host;
    Tres_dlg dlg{host};
    // These references shorten the tests and are bound to members of host, so they must stay
    // declared after it.
    bool& warnOn = host.warnOn;
    int& turnedOff = host.turnedOff;
    std::vector<int>& helpTopics = host.helpTopics;
    bool& loadButton = host.loadButton;
};

TEST_F(TresDlgTest, ShowsTheSearchAsATreeAndSumsTheMarkedFiles) {
    // Counting the signals shows how often the view has to work: one reset for a whole new tree
    // and one dataChanged for a single mark.
    int resets = 0, changes = 0;
    QObject::connect(&Model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&Model(), &QAbstractItemModel::dataChanged, [&] { ++changes; });
    dlg.BuildResultTree(Result());
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(Label("lbl_counter"), QStringLiteral("Ergebnis: 4"));
    ASSERT_EQ(Model().rowCount(), 2);
    EXPECT_EQ(Model().rowCount(Index({0, -1})), 2);
    EXPECT_TRUE(dlg.vst1()->isExpanded(Index({0, -1})));
    EXPECT_EQ(Index({0, -1}).data().toString(), QStringLiteral("AAAA"));
    EXPECT_EQ(Index({0, -1}, ColSize).data().toString(), QString());
    // No valid check state means the view draws no check box, so a group cannot be ticked.
    EXPECT_FALSE(Index({0, -1}).data(Qt::CheckStateRole).isValid());
    EXPECT_EQ(Index({0, 0}).data().toString(), QStringLiteral("a.txt"));
    // The column shows the plain number, while the label for the marked files below uses thousands
    // separators, 1.234.567.
    EXPECT_EQ(Index({0, 0}, ColSize).data().toString(), QStringLiteral("1234567"));
    EXPECT_EQ(Index({0, 0}, ColPath).data().toString(), QStringLiteral("/w/"));
    EXPECT_EQ(Index({0, 0}, ColDate).data().toString(), QStringLiteral("23.12.2004 12:00:00"));
    EXPECT_EQ(Index({0, 0}).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(Model().headerData(ColPath, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Dateipfad"));

    dlg.UpdateSelectionInfo(1);
    EXPECT_EQ(Label("lbl_filecount"), QStringLiteral("0 Dateien"));
    EXPECT_EQ(Label("freesize"), QStringLiteral("0 Bytes"));
    Check({0, 0});
    EXPECT_EQ(dlg.CheckedFileCount(), 1);
    EXPECT_EQ(Label("lbl_filecount"), QStringLiteral("1 Dateien"));
    EXPECT_EQ(Label("freesize"), QStringLiteral("1.234.567 Bytes"));
    EXPECT_EQ(changes, 1);

    SetActiveLanguage(LangEnglish);
    // The count label holds finished text, so it is computed again here after the switch; the
    // window title has followed by itself.
    dlg.UpdateSelectionInfo(1);
    EXPECT_EQ(Label("lbl_filecount"), QStringLiteral("1 files"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Search results"));
    SetActiveLanguage(LangGerman);
}

TEST_F(TresDlgTest, AHandledFileIsGreyedWithoutCheckBoxButStaysSelectable) {
    dlg.BuildResultTree(Result());
    Check({1, 0});
    Check({1, 1});
    int changes = 0;
    QObject::connect(&Model(), &QAbstractItemModel::dataChanged, [&] { ++changes; });
    {
        // Changes made while the block lives are held back and reported when it ends. That is why
        // the count is read after the closing brace.
        TreeUpdateBlock action(dlg.Tree());
        // The two files are disabled in reverse order, and still a single range must come out, so
        // the order of the calls may not matter.
        dlg.DisableFileNode("/v/d.dll");
        dlg.DisableFileNode("/v/c.dll");
    }
    EXPECT_EQ(changes, 1);  // one range for both neighbours
    const QModelIndex handled = Index({1, 1});
    EXPECT_FALSE(handled.data(Qt::CheckStateRole).isValid());
    EXPECT_FALSE(Model().flags(handled) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(Model().flags(handled) & Qt::ItemIsSelectable);
    EXPECT_EQ(handled.data(Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));
    // The model refuses the change as well, so a handled file cannot get a mark by a way that
    // bypasses the flags.
    EXPECT_FALSE(Model().setData(handled, Qt::Unchecked, Qt::CheckStateRole));
    dlg.vst1()->setCurrentIndex(handled);
    EXPECT_TRUE(dlg.vst1()->selectionModel()->isRowSelected(handled.row(), handled.parent()));
    // Both files were marked at the start. Disabling them took the marks away, and so they no
    // longer count.
    EXPECT_EQ(dlg.CountCheckedFiles(), 0);
}

TEST_F(TresDlgTest, DoubleClickTogglesTheFocusedNodeAndAGroupCountsForNothing) {
    dlg.BuildResultTree(Result());
    // The double click acts on the current node, so the test sets that first. On a group the
    // toggle leaves the number of checked files at 0.
    dlg.vst1()->setCurrentIndex(Index({0, -1}));
    dlg.vst1DblClick();
    EXPECT_EQ(dlg.CheckedFileCount(), 0);
    dlg.vst1()->setCurrentIndex(Index({1, 1}));
    dlg.vst1DblClick();
    EXPECT_EQ(dlg.CheckedFileCount(), 1);
    dlg.vst1DblClick();
    EXPECT_EQ(dlg.CheckedFileCount(), 0);
}

TEST_F(TresDlgTest, ClickShowsTheProgramAndOwnerOfAFileOnly) {
    dlg.BuildResultTree(Result());
    dlg.vst1()->setCurrentIndex(Index({0, -1}));
    dlg.vst1Click();
    EXPECT_EQ(Label("Lbl_progr"), QString());
    // The current index lies in the path column here; the click must still find the file of that
    // row.
    dlg.vst1()->setCurrentIndex(Index({0, 1}, ColPath));
    dlg.vst1Click();
    EXPECT_EQ(Label("Lbl_progr"), QStringLiteral("/usr/bin/viewer /w/driver.sys"));
    EXPECT_EQ(Label("lbl_owner"), QStringLiteral("anna@host"));
}

TEST_F(TresDlgTest, ImportantExtensionsAreWarnedAboutAndAWarningBoxDoesNotWarnAgainOnItsOwn) {
    dlg.BuildResultTree(Result());
    warnOn = true;
    // Each warning takes two answers: whether the file stays marked, and whether to go on asking
    // about such files.
    boxes.Script({mrNo, mrYes});  // driver.sys: not marked after all; go on asking
    // The mark itself is accepted, so the helper's assertion holds, and the No in the box then
    // takes it back.
    Check({0, 1});
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].Kind, MsgKind::Warning);
    EXPECT_NE(boxes.Boxes()[0].Text.find("\r\n\r\n/w/driver.sys"), std::string::npos);
    EXPECT_EQ(boxes.Boxes()[1].Kind, MsgKind::Confirmation);
    EXPECT_EQ(dlg.Tree().Node({0, 1})->CheckState, kUnchecked);
    EXPECT_EQ(dlg.CheckedFileCount(), 0);

    boxes.Script({mrYes, mrYes});  // c.dll stays marked
    Check({1, 0});
    EXPECT_EQ(boxes.Boxes().size(), 4u);
    dlg.FormActivate();  // the activation that closing the box brings
    EXPECT_EQ(boxes.Boxes().size(), 4u);
    QWindow other;
    // Telling the dialog that another window got the focus makes the next activation a real
    // return. Without it the activation counts as the echo of a closed box and stays silent.
    dlg.FocusWindowChanged(&other);  // the user went to another window and came back
    boxes.Script({mrYes, mrNo});      // ... and turns the warning off
    // c.dll is still marked from before, so coming back asks about it again, with two more boxes.
    // The second answer is No and switches the warning off.
    dlg.FormActivate();
    EXPECT_EQ(boxes.Boxes().size(), 6u);
    EXPECT_FALSE(warnOn);
    EXPECT_EQ(turnedOff, 1);
    Check({1, 1});
    EXPECT_EQ(boxes.Boxes().size(), 6u);
    // With the warning off d.dll is marked without a question and joins c.dll; driver.sys was
    // refused earlier.
    EXPECT_EQ(dlg.CheckedFileCount(), 2);
}

TEST_F(TresDlgTest, SavedResultComesBackWithMarksExpansionAndResultLine) {
    dlg.BuildResultTree(Result());
    // The state prepared here has one of each kind to bring back: a marked file, a handled file
    // and a collapsed group.
    Check({0, 0});
    dlg.DisableFileNode("/v/c.dll");
    dlg.vst1()->collapse(Index({1, -1}));
    dlg.Ergebnissichern1Click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Kind, MsgKind::Information);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Fertig. Suchergebnis gesichert.");
    EXPECT_TRUE(Action("Ergebnisladen1")->isEnabled());

    // A later search replaces tree and table; the load brings the saved pair back.
    SearchResult later = Result();
    later.Groups.pop_back();
    later.CounterText = "later";
    dlg.BuildResultTree(later);
    dlg.Ergebnisladen1Click();
    // Loading opens one help topic, and since the earlier steps left the list empty it must be the
    // sole entry.
    EXPECT_EQ(helpTopics, std::vector<int>{10054});
    ASSERT_EQ(Model().rowCount(), 2);
    EXPECT_EQ(Label("lbl_counter"), QStringLiteral("Ergebnis: 4"));
    // The count is worked out again from the loaded marks: a.txt alone, with its 1,234,567 bytes.
    EXPECT_EQ(dlg.CheckedFileCount(), 1);
    EXPECT_EQ(Label("freesize"), QStringLiteral("1.234.567 Bytes"));
    EXPECT_TRUE(dlg.vst1()->isExpanded(Index({0, -1})));
    EXPECT_FALSE(dlg.vst1()->isExpanded(Index({1, -1})));
    // The handled state is part of the saved tree, so c.dll does not become available for marking
    // again.
    EXPECT_TRUE(dlg.Tree().Node({1, 0})->Disabled());
    EXPECT_EQ(Index({1, 0}, ColPath).data().toString(), QStringLiteral("/v/"));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_FALSE(dlg.findChild<QWidget*>(QStringLiteral("datapanel"))->isVisible());
}

TEST_F(TresDlgTest, ADamagedSavedResultIsReportedAndChangesNothing) {
    dlg.BuildResultTree(Result());
    exportDir.write(kTreeDataFile, "not a tree");
    // The folder list is well formed, so the error must come from the tree data.
    exportDir.write(kDirDataFile, "0\r\n/w/\r\n");
    dlg.Ergebnisladen1Click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Kind, MsgKind::Error);
    EXPECT_NE(boxes.Boxes()[0].Text.find("not enough data"), std::string::npos);
    // The old tree and its counter text stay, which means a load has to be checked completely
    // before anything shown is replaced.
    EXPECT_EQ(Model().rowCount(), 2);
    EXPECT_EQ(Index({1, 1}).data().toString(), QStringLiteral("d.dll"));
    EXPECT_EQ(Label("lbl_counter"), QStringLiteral("Ergebnis: 4"));
}

TEST_F(TresDlgTest, AFolderWithALineBreakIsNotSaved) {
    SearchResult r = Result();
    // The table is copied before a folder is added, and the result then points to the copy.
    // Indexes handed out earlier stay valid in it, so the other files keep their folders.
    auto folders = std::make_shared<FolderTable>(*r.Folders);
    r.Groups[0].Files[0].FolderIndex = folders->RegisterFolder("/odd\nname/");
    r.Folders = folders;
    dlg.BuildResultTree(r);
    // The saved folder list has one entry per line. A name with a line break would come back as
    // two lines, so the save is refused and the message names the folder.
    dlg.Ergebnissichern1Click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Kind, MsgKind::Error);
    EXPECT_NE(boxes.Boxes()[0].Text.find("/odd\nname/"), std::string::npos);
    // Neither of the two files may be left behind, since half a saved result would make a later
    // load fail.
    EXPECT_TRUE(std::filesystem::is_empty(exportDir.path()));
    EXPECT_FALSE(Action("Ergebnisladen1")->isEnabled());
}

TEST_F(TresDlgTest, DeletingTheSavedResultAsksFirst) {
    dlg.BuildResultTree(Result());
    dlg.Ergebnissichern1Click();
    boxes.Script({mrNo});
    dlg.mn_deltreedataClick();
    EXPECT_EQ(boxes.Boxes().back().Kind, MsgKind::Confirmation);
    // No is the default, so pressing Enter without reading does not delete the saved result.
    EXPECT_EQ(boxes.Boxes().back().DefaultButton, MsgButton::No);
    EXPECT_TRUE(SavedTreeExists(exportDir.folder()));
    boxes.Script({mrYes});
    dlg.mn_deltreedataClick();
    EXPECT_FALSE(SavedTreeExists(exportDir.folder()));
    // Just the tree file is removed. It alone decides whether a saved result exists, so the folder
    // list may stay.
    EXPECT_TRUE(std::filesystem::exists(exportDir.path() / kDirDataFile));
    EXPECT_FALSE(Action("Ergebnisladen1")->isEnabled());
    // Besides the menu action, the load button outside this window has to go too, which is done
    // through the host.
    EXPECT_FALSE(loadButton);
    const size_t asked = boxes.Boxes().size();
    dlg.mn_deltreedataClick();  // nothing left to delete: nothing asked
    EXPECT_EQ(boxes.Boxes().size(), asked);
}

TEST_F(TresDlgTest, LayoutFollowsTheClientArea) {
    QTreeView* tree = dlg.vst1();
    // The tree starts at y 26 and leaves 130 below it in a client height of 527, which gives 371.
    // The window need not be shown for this layout.
    EXPECT_EQ(tree->geometry(), QRect(10, 26, 715, 527 - 26 - 130));
    const QHeaderView* header = tree->header();
    EXPECT_EQ(header->sectionSize(ColName), 200);
    // The path column takes what the other three leave of the tree's 715, less 25, so it shrinks
    // when the date or size column needs more room.
    EXPECT_EQ(header->sectionSize(ColPath),
              715 - 200 - header->sectionSize(ColSize) - header->sectionSize(ColDate) - 25);
    const QFontMetrics metrics(dlg.font());
    // The width is measured from a sample date in the dialog's font plus 30, so it fits whatever
    // font the machine uses.
    EXPECT_EQ(header->sectionSize(ColDate), metrics.horizontalAdvance(QStringLiteral("23.12.2004 17:12:00")) + 30);
    const QGroupBox* details = dlg.findChild<QGroupBox*>(QStringLiteral("detailinfo"));
    // With the numbers above this is 26 + 371 + 20 = 417, so the details box moves along with the
    // height of the tree.
    EXPECT_EQ(details->y(), tree->y() + tree->height() + 20);
    EXPECT_EQ(details->width(), tree->width());
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("freesize"))->x(),
              dlg.findChild<QLabel*>(QStringLiteral("Lbl_progr"))->x());
}

// A switch of the language used to leave the column captions in the old one.
TEST_F(TresDlgTest, ColumnCaptionsFollowTheLanguageAndTheDatesOfTheResult) {
    const auto caption = [this](int column) {
        return Model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
    };
    SearchResult result = Result();
    // The caption of the date column depends on two things, the language and which date the search
    // recorded. The test changes them in turn to show that each one takes effect.
    result.Facts.DateIsAccess = true;
    dlg.BuildResultTree(result);
    EXPECT_EQ(caption(ColName), "Hash / Dateiname");
    EXPECT_EQ(caption(ColDate), "Letzter Zugriff");
    SetActiveLanguage(LangEnglish);
    EXPECT_EQ(caption(ColName), "Hash / file name");
    EXPECT_EQ(caption(ColPath), "File path");
    EXPECT_EQ(caption(ColDate), "Last access");
    result.Facts.DateIsAccess = false;
    dlg.BuildResultTree(result);
    EXPECT_EQ(caption(ColDate), "Last write");
    SetActiveLanguage(LangGerman);
    // The result is not built again after this switch, so the caption must be put together from
    // the current language and the kept date setting.
    EXPECT_EQ(caption(ColDate), "Letzte \u00C4nderung");
}

}  // namespace
}  // namespace tf
