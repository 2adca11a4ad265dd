/*
 * Drives the archive dialog, its progress window and its file chooser as real widgets, from a
 * button click down to the archive on disk. The fixture's fake host gives the dialog a real result
 * tree, scripted message boxes and an abort flag, and records what the dialog asks of it. Tests
 * that pack tree files fill the tree first, then script the answers and call BuPackClick, and
 * afterwards compare the outcome, the files on disk and the state of the nodes. The active
 * language is shared by the whole process, so the fixture sets it before and after every test.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "platform/power_off.h"
#include "results/gui/tcompprog.h"
#include "results/gui/tdirectorylistboxex.h"
#include "results/gui/tfilelistboxex.h"
#include "results/gui/tzip_dlg.h"
#include "results/gui/tzipform.h"
#include "results/result_tree.h"
#include "services/clock.h"
#include "services/inis.h"
#include "services/language.h"
#include "support/archive_tools.h"
#include "support/fake_message_service.h"
#include "support/fake_power_off.h"
#include "support/scoped_home.h"
#include "support/test_env.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// The result window, the help and the program as the archive dialog sees them.
class FakeArchiveHost final : public ArchiveDialogHost {
public:
    ResultTree& Tree() override { return tree; }
    // Logs the path and then passes it on, so a test can check both the order of the requests and
    // the effect on the real nodes.
    void DisableFileNode(const std::string& path) override {
        disabled.push_back(path);
        tree.DisableFileNode(path);
    }
    void ShowResultWindow() override { ++resultShown; }
    MessageService& Messages() override { return boxes; }
    void ShowHelpTopic(QWidget*, int topic) override { topics.push_back(topic); }
    std::atomic<bool>& AbortFlag() override { return abort; }
    PowerOff& Power() override { return power; }
    void CloseProgram() override { ++closed; }
    std::string SqxLibraryPath() override { return test::ProgramDir() + "libsqx.so"; }

    ResultTree tree;
    test::FakeMessageService boxes;
    test::FakePowerOff power;
    // One flag with two writers: the progress window holds a reference to it and the dialog
    // reaches it through AbortFlag, so Esc in either window shows up here.
    std::atomic<bool> abort{false};
    std::vector<std::string> disabled;
    std::vector<int> topics;
    int resultShown = 0;
    int closed = 0;
};

class TzipDlg : public ::testing::Test {
protected:
    // GoogleTest builds the fixture's members before it calls this, so dlg and progress already
    // exist when the language is set.
    void SetUp() override {
        SetActiveLanguage(LangGerman);
        LanguageFile().clear();
        LanguageFile() = test::ProgramDir() + "lang/german.lng";
    }
    // Runs even after a failed ASSERT has left the test body early, so a test that switched to
    // English cannot pass that on to the next one.
    void TearDown() override { SetActiveLanguage(LangGerman); }

    // Two groups: the two "song.mp3" checked, a third file unchecked.
    void FillTree() {
        a = files.write("a/song.mp3", "same");
        b = files.write("b/song.mp3", "same");
        c = files.write("c/other.txt", "x");
        auto folders = std::make_shared<FolderTable>();
        // The folder is registered with its closing slash because FullPath joins folder and name
        // as they stand; without it NodeDisabled could not match the paths in a, b and c.
        const auto file = [&](const std::string& path) {
            Datei d;
            d.Name = fs::path(path).filename().string();
            d.FolderIndex = folders->RegisterFolder(fs::path(path).parent_path().string() + "/");
            d.Size = 4;
            d.Checksum = "ABCDEF01";
            return d;
        };
        // The records carry only an index into this table, so the tree needs the table before
        // their paths can be resolved.
        host.tree.SetFolders(folders);
        TreeUpdateBlock block(host.tree);
        Datei group;
        group.Checksum = "ABCDEF01";
        // All three files become children of this one group node.
        const NodeRef g = host.tree.AddGroupNode(kNoNode, group);
        host.tree.SetCheckState(host.tree.AddFileNode(g, file(a)), kChecked);
        host.tree.SetCheckState(host.tree.AddFileNode(g, file(b)), kChecked);
        host.tree.AddFileNode(g, file(c));
    }
    // Walks groups and files alike and answers for the first node with this path. A path that is
    // not in the tree also gives false, so an EXPECT_FALSE on it does not prove that the node
    // exists.
    bool NodeDisabled(const std::string& path) {
        for (NodeRef r = host.tree.First(); r.Valid(); r = host.tree.Next(r))
            if (host.tree.FullPath(r) == path)
                return host.tree.Node(r)->Disabled();
        return false;
    }
    // Finds a child by object name and type. A wrong name or type gives null, which most callers
    // dereference at once, so renaming a control in the dialog crashes these tests instead of
    // failing them.
    template <typename T>
    T* Control(QWidget& w, const char* name) {
        return w.findChild<T*>(QString::fromLatin1(name));
    }
    void SetName(const std::string& name) { Control<QLineEdit>(dlg, "editzipfile")->setText(QString::fromStdString(name)); }

    // The order of the members counts: home is in place before any window is built, progress binds
    // host.abort, and dlg refers to both host and progress. Destruction runs the other way round,
    // so the dialog goes before the things it uses.
    test::ScopedHome home;
    test::TempDir files, out;
    FakeArchiveHost host;
    Tcompprog progress{host.abort};
    Tzip_dlg dlg{host, progress};
    std::string a, b, c;
};

TEST_F(TzipDlg, ControlsTextsAndSettingsInBothLanguages) {
    for (const char* box : {"chk_move", "chk_nodisable", "chk_noprogr", "chk_sqx_crc32", "chk_sfx", "chk_recovery",
                            "checkshutdown"})
        EXPECT_NE(Control<QCheckBox>(dlg, box), nullptr) << box;
    for (const char* button : {"BitBtn2", "BuHelpSQX", "BuHelp", "BuPack", "BitBtn1"})
        EXPECT_NE(Control<QPushButton>(dlg, button), nullptr) << button;
    EXPECT_EQ(Control<QLineEdit>(dlg, "EditPWArchiv")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Archivdatei erstellen..."));
    EXPECT_EQ(Control<QPushButton>(dlg, "BuPack")->text(), QStringLiteral("Packen"));
    EXPECT_EQ(Control<QComboBox>(dlg, "cb_speed")->itemText(3), QStringLiteral("3 - minimale Größe - längste Zeit"));
    // No window is rebuilt between the German and the English checks, so the switch has to reach
    // controls that already exist, the entries of the combo box included.
    SetActiveLanguage(LangEnglish);
    EXPECT_EQ(Control<QPushButton>(dlg, "BuPack")->text(), QStringLiteral("Compress"));
    EXPECT_EQ(Control<QComboBox>(dlg, "cb_speed")->itemText(2), QStringLiteral("2 - normal speed, smaller archive"));
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Progress:"));

    // A first run shows the defaults; hiding stores the controls; every show offers the third speed.
    EXPECT_EQ(dlg.Settings(), ArchiveSettings{});
    dlg.show();
    EXPECT_EQ(Control<QComboBox>(dlg, "cb_speed")->currentIndex(), 2);
    Control<QCheckBox>(dlg, "chk_sfx")->setChecked(false);
    Control<QRadioButton>(dlg, "chk_intern")->setChecked(true);
    dlg.hide();
    // Starts from the defaults and changes only what the test touched. The radio button accounts
    // for two fields, as choosing the internal way clears the external one. SQX_Kind is 2 because
    // showing the dialog selected that index, not because of a click.
    ArchiveSettings expected;
    expected.SQX_SFX = false;
    expected.SQX_Internal = true;
    expected.SQX_External = false;
    expected.SQX_Kind = 2;
    EXPECT_EQ(LoadArchiveSettings(), expected);
    // Index 0 is set while the dialog is hidden; were the choice merely kept, the next show would
    // still have 0 instead of 2.
    Control<QComboBox>(dlg, "cb_speed")->setCurrentIndex(0);
    dlg.show();
    EXPECT_EQ(Control<QComboBox>(dlg, "cb_speed")->currentIndex(), 2);
    dlg.hide();

    // The help buttons, Cancel, and the entry point of the delete dialog's archive button.
    Control<QPushButton>(dlg, "BuHelp")->click();
    Control<QPushButton>(dlg, "BuHelpSQX")->click();
    EXPECT_EQ(host.topics, (std::vector<int>{10028, 10019}));
    QWidget caller;
    caller.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());  // a centred dialog stays on it
    caller.show();
    dlg.ShowCenteredOver(&caller);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.isModal());
    // The two pixels of play take up the rounding when odd widths are halved.
    EXPECT_NEAR(dlg.frameGeometry().center().x(), caller.frameGeometry().center().x(), 2);
    Control<QPushButton>(dlg, "BitBtn1")->click();
    EXPECT_FALSE(dlg.isVisible());
    // The counter covers the whole test: two plain shows and hides, the centred show and Cancel
    // together lead to exactly one call.
    EXPECT_EQ(host.resultShown, 1);
}

TEST_F(TzipDlg, PackButtonRefusesWhatCannotBePacked) {
    struct Case {
        const char* name;
        std::string archive;
        std::string id;
    };
    // The tree is empty in all three cases, yet the first two report the name. So the name is
    // checked before the marked files are, and the first refusal ends the attempt with a single
    // box.
    const Case cases[] = {
        {"no name", "", LangText("ID2010")},
        {"wildcard", out.folder() + "*.sqx", "Der Name des Archivs darf weder \u201E*\u201C noch \u201E?\u201C enthalten."},
        {"nothing checked", out.folder() + "b.sqx", LangText("ID2009")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own host and windows, so the count of boxes starts at zero and no
        // earlier text or state carries over.
        FakeArchiveHost h;
        Tcompprog p{h.abort};
        Tzip_dlg d{h, p};
        d.findChild<QLineEdit*>(QStringLiteral("editzipfile"))->setText(QString::fromStdString(c.archive));
        d.BuPackClick();
        ASSERT_EQ(h.boxes.Boxes().size(), 1u);
        EXPECT_EQ(h.boxes.Boxes()[0].Text, c.id);
        EXPECT_EQ(h.boxes.Boxes()[0].Buttons, ButtonSet(MsgButton::Cancel));
        // A refusal has to leave the dialog ready for another try: the button is enabled again and
        // no progress window stays open.
        EXPECT_TRUE(d.findChild<QPushButton*>(QStringLiteral("BuPack"))->isEnabled());
        EXPECT_FALSE(p.isVisible());
    }
    EXPECT_TRUE(fs::is_empty(out.path()));
}

TEST_F(TzipDlg, PackingTwoSameNamedFilesDisablesTheirNodesOnlyAfterTheArchiveIsDone) {
    FillTree();
    // With chk_sfx off the bare name "Backup" gets the ending ".sqx". chk_nodisable has to be
    // cleared by hand, because its default would leave the nodes enabled and the checks at the end
    // would fail.
    Control<QCheckBox>(dlg, "chk_sfx")->setChecked(false);
    Control<QCheckBox>(dlg, "chk_recovery")->setChecked(false);
    Control<QCheckBox>(dlg, "chk_nodisable")->setChecked(false);
    SetName(out.folder() + "Backup");

    // Cancel at the question packs nothing and disables nothing.
    host.boxes.Script({mrCancel});
    dlg.BuPackClick();
    EXPECT_TRUE(fs::is_empty(out.path()));
    EXPECT_TRUE(host.disabled.empty());

    host.boxes.Script({mrYes});
    dlg.BuPackClick();
    ASSERT_EQ(dlg.LastOutcome().End, PackEnd::Done);
    // Two of the three files are checked, so only these enter the list.
    EXPECT_EQ(dlg.PackFileList().size(), 2u);
    EXPECT_EQ(Control<QLineEdit>(dlg, "editzipfile")->text().toStdString(), out.folder() + "Backup.sqx");
    test::TempDir unpacked;
    ASSERT_EQ(test::ExtractWithBsdtar(out.folder() + "Backup.sqx", unpacked.folder()), 0);
    // Both originals are called song.mp3. Had they been stored under one name, the second would
    // overwrite the first on unpacking and only one file would be counted.
    EXPECT_EQ(test::ReadTree(unpacked.folder()).size(), 2u);
    EXPECT_TRUE(NodeDisabled(a));
    EXPECT_TRUE(NodeDisabled(b));
    EXPECT_FALSE(NodeDisabled(c));
    EXPECT_FALSE(progress.isVisible());
    EXPECT_TRUE(Control<QPushButton>(dlg, "BuPack")->isEnabled());
}

TEST_F(TzipDlg, ExistingArchiveIsAskedAboutByItsFinalNameAndNoExtendsIt) {
    FillTree();
    Control<QCheckBox>(dlg, "chk_recovery")->setChecked(false);
    SetName(out.folder() + "Backup.zip");  // self-extracting: the archive is Backup.exe
    // No archive of that name exists yet, so a single answer is enough; the later runs meet the
    // replace question first.
    host.boxes.Script({mrYes});
    dlg.BuPackClick();
    ASSERT_EQ(dlg.LastOutcome().End, PackEnd::Done);
    const std::string archive = out.folder() + "Backup.exe";
    ASSERT_TRUE(fs::exists(archive));
    EXPECT_TRUE(host.disabled.empty());  // chk_nodisable is on by default

    // Cancel at the replace question keeps the archive as it is.
    const std::string before = test::FileText(archive);
    host.boxes.Script({mrCancel});
    dlg.BuPackClick();
    EXPECT_EQ(test::FileText(archive), before);
    // The log spans both runs: box 0 is the question of the first run, box 1 the replace question.
    // Cancel there ends the run, so no third box follows.
    ASSERT_EQ(host.boxes.Boxes().size(), 2u);
    EXPECT_NE(host.boxes.Boxes()[1].Text.find(archive), std::string::npos);

    // No adds the files: the same names again get numbered entries.
    host.boxes.Script({mrNo, mrYes});
    // The first answer declines the replacement, the second confirms the packing. Two entries from
    // the first run and two more from this one make the four files counted below.
    dlg.BuPackClick();
    test::TempDir unpacked;
    ASSERT_EQ(test::ExtractWithBsdtar(archive, unpacked.folder()), 0);
    EXPECT_EQ(test::ReadTree(unpacked.folder()).size(), 4u);
}

// chk_nodisable is left at its default, which is on, and still a and b are disabled: a moved file
// is gone from the disk, so its node is disabled whatever that box says. The unchecked c keeps
// both its file and its node.
TEST_F(TzipDlg, MoveIntoTheArchiveDeletesAndDisablesOnlyTheTestedOriginals) {
    FillTree();
    Control<QCheckBox>(dlg, "chk_move")->setChecked(true);
    Control<QCheckBox>(dlg, "chk_recovery")->setChecked(false);
    Control<QCheckBox>(dlg, "chk_sfx")->setChecked(false);
    SetName(out.folder() + "moved.sqx");
    host.boxes.Script({mrYes});
    dlg.BuPackClick();
    ASSERT_EQ(dlg.LastOutcome().End, PackEnd::Done);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
    EXPECT_TRUE(fs::exists(c));
    EXPECT_EQ(host.disabled, (std::vector<std::string>{a, b}));
    EXPECT_TRUE(NodeDisabled(a));
    EXPECT_FALSE(NodeDisabled(c));
}

// PackExportFile takes the archive's name from the exported file, in the same folder, and removes
// that file once it is packed. The tree stays empty and no answer is scripted, so this way needs
// neither checked nodes nor a question.
TEST_F(TzipDlg, ExportFileIsPackedWithTheSharedProgressWindow) {
    const std::string xml = out.write("results.xml", "<r/>");
    const auto archive = dlg.PackExportFile(xml, false);
    ASSERT_TRUE(archive);
    EXPECT_EQ(*archive, out.folder() + "results.sqx");
    EXPECT_FALSE(fs::exists(xml));
    EXPECT_FALSE(progress.isVisible());
    // The name box still holds the default, so packing an export does not overwrite the archive
    // name meant for the user's own files.
    EXPECT_EQ(Control<QLineEdit>(dlg, "editzipfile")->text().toStdString(), ArchiveSettings{}.SQX_Filename);
}

TEST_F(TzipDlg, ProgressWindowEscRaisesTheAbortFlag) {
    progress.SetTotalGauge(0, 3);
    progress.StepTotalGauge();
    EXPECT_EQ(Control<QProgressBar>(progress, "gauge_total")->value(), 1);
    // The value has to be cut to 100 before it reaches the bar: QProgressBar ignores a value
    // outside its range, so 140 passed on as it is would leave the old position.
    progress.SetFileGauge(140);
    EXPECT_EQ(Control<QProgressBar>(progress, "gauge_step1")->value(), 100);
    progress.SetElapsedText("Zeit verstrichen (HH:MM:SS): 00:03:07");
    EXPECT_EQ(Control<QLabel>(progress, "lbl_elapsed")->text(), QStringLiteral("Zeit verstrichen (HH:MM:SS): 00:03:07"));
    progress.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key at once and needs no focus, so the flag can be read on the next
    // line.
    QApplication::sendEvent(&progress, &esc);
    EXPECT_TRUE(host.abort);
    EXPECT_TRUE(progress.isVisible());  // the run hides it
    // Both windows raise the same flag, so it has to be lowered first; otherwise the last check
    // would pass on the progress window's Esc alone.
    host.abort = false;
    dlg.FormKeyDown(Qt::Key_Escape);
    EXPECT_TRUE(host.abort);
}

TEST_F(TzipDlg, ChooserAsksBeforeANewNameAndGeneratesOne) {
    Tzipform& chooser = dlg.Chooser();
    out.write("old.sqx", "x");
    out.write("other.exe", "x");
    fs::create_directory(out.path() / "sub");
    chooser.StartIn(out.folder());
    chooser.show();
    auto* list = Control<TFileListBoxEx>(chooser, "FileListBoxEx1");
    ASSERT_EQ(list->count(), 1);  // the first type, "*.sqx"
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("old.sqx"));
    EXPECT_EQ(Control<QLabel>(chooser, "lbl_dir")->text().toStdString(), out.folder());
    auto* folders = Control<TDirectoryListBoxEx>(chooser, "DirectoryListBoxEx1");
    const std::string folder = out.folder();
    // The folder ends in a slash, so its slashes count the rows down to the current folder.
    // "/tmp/x/" has three: "/", "tmp" and "x" are rows 0 to 2, and "sub" is row 3, which makes
    // four rows.
    const int depth = static_cast<int>(std::count(folder.begin(), folder.end(), '/'));
    ASSERT_EQ(folders->count(), depth + 1);  // "/", each folder down to the current one, "sub"
    // Each level adds 4 to a base of 2. With a depth of 3 the current folder in row 2 is indented
    // by 10 and its subfolder in row 3 by 14.
    EXPECT_EQ(TDirectoryListBoxEx::IndentOf(folders->item(depth - 1)), (depth - 1) * 4 + 2);
    EXPECT_EQ(TDirectoryListBoxEx::IndentOf(folders->item(depth)), depth * 4 + 2);

    auto* name = Control<QLineEdit>(chooser, "editfilename");
    // The mask the name box starts with is no file name.
    Control<QPushButton>(chooser, "BitBtn2")->click();
    ASSERT_EQ(host.boxes.Boxes().size(), 1u);
    EXPECT_TRUE(chooser.isVisible());

    name->setText(QStringLiteral("new.sqx"));
    // No keeps the chooser open with the typed name, so the same button can be pressed again; only
    // Yes closes it and hands the full path to the dialog's name box.
    host.boxes.Script({mrNo});
    Control<QPushButton>(chooser, "BitBtn2")->click();
    EXPECT_EQ(host.boxes.Boxes().back().Text, LangText("ID2000") + "\r\n\r\n" + out.folder() + "new.sqx");
    EXPECT_TRUE(chooser.isVisible());
    host.boxes.Script({mrYes});
    Control<QPushButton>(chooser, "BitBtn2")->click();
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(Control<QLineEdit>(dlg, "editzipfile")->text().toStdString(), out.folder() + "new.sqx");

    // A fixed clock makes the generated names predictable. The day and month of 5 March appear
    // without leading zeros, and their order depends on the language: 5-3 in German, 3-5 in
    // English.
    SetLocalClock([] { return QDateTime(QDate(2007, 3, 5), QTime(14, 3, 9)); });
    Control<QPushButton>(chooser, "BitBtn3")->click();
    EXPECT_EQ(name->text(), QStringLiteral("Datensicherung von Tandriflex - 5-3-2007 um 14.03.09.sqx"));
    SetActiveLanguage(LangEnglish);
    // Choosing the second type has two effects: the generated name ends in ".exe", and the file
    // list is filtered anew, so other.exe takes the place of old.sqx.
    Control<QComboBox>(chooser, "cb_type")->setCurrentIndex(1);
    Control<QPushButton>(chooser, "BitBtn3")->click();
    EXPECT_EQ(name->text(), QStringLiteral("Backup of Tandriflex - 3-5-2007 at 14 03 09 PM.exe"));
    // The clock is set outside the fixture, so the fixed time must not stay behind for later
    // tests.
    SetLocalClock({});
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("other.exe"));
}

// Tests both sides of the limit: 100 entries fill the list without the wait cursor, and one more
// brings it up.
TEST_F(TzipDlg, FileListShowsTheWaitCursorFromTheHundredAndFirstEntry) {
    TFileListBoxEx list;
    for (int i = 0; i < 100; ++i)
        out.write("f" + std::to_string(i) + ".sqx", "");
    list.SetMask("*.sqx");
    list.SetDirectory(out.folder());
    EXPECT_EQ(list.count(), 100);
    EXPECT_FALSE(list.WaitCursorShown());
    out.write("last.sqx", "");
    // The folder is the same as before, so this call has to read the disk again and not return
    // early; otherwise the count would stay at 100.
    list.SetDirectory(out.folder());
    EXPECT_EQ(list.count(), 101);
    // WaitCursorShown tells whether the last fill used the cursor, not whether it is showing now,
    // which is why it can be true while no override cursor is left.
    EXPECT_TRUE(list.WaitCursorShown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // restored at the end
}

}  // namespace
}  // namespace tf
