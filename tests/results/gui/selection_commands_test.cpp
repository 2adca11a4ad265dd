/*
 * Checks the selection commands by three results: which files are checked afterwards, which step
 * number the summary writes to the step log, and whether a question was asked. The handlers work
 * on the tree of a real Tres_dlg, from the check marks and the focused row that a test sets.
 * Questions, typed answers, folders and mount points come from a SelectionEnvironment behind
 * SelectionHost, so a test can queue answers or swap in one that throws. The summary ends a
 * command even when nothing changed or a device failed; a declined question is the case that
 * leaves it out.
 */
#include "results/gui/selection_commands.h"

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QTreeView>
#include <gtest/gtest.h>

#include "results/gui/result_tree_model.h"
#include "results/gui/tres_dlg.h"
#include "services/language.h"
#include "services/processlog.h"
#include "support/fake_job_form_host.h"
#include "support/recording_result_window_host.h"
#include "support/fake_message_service.h"
#include "support/scoped_home.h"
#include "support/selection_store.h"
#include "support/step_log_capture.h"

namespace tf {
namespace {

using Names = std::set<std::string>;
using Handler = void (SelectionCommands::*)();

class FakeSelectionEnvironment final : public SelectionEnvironment {
public:
    test::FakeJobDialogs dialogs;
    test::FakeMessageService boxes;
    // One entry ends in a slash and one does not, and folders must be matched against both. "/"
    // takes what no longer entry claims: /data/ falls to "/", /data/sub/ does not.
    std::vector<std::string> mounts = {"/", "/mnt/usb", "/data/sub/"};

    JobDialogs& Dialogs() override { return dialogs; }
    MessageService& Messages() override { return boxes; }
    std::vector<std::string> MountPoints() override { return mounts; }
    bool CommandsBlocked() override { return false; }
};

// The result window's host: the selection devices come from Environment, which a test may swap.
class SelectionHost final : public test::RecordingResultWindowHost {
public:
    explicit SelectionHost(SelectionEnvironment* environment) : environment(environment) {}
    // Not owned, and read again at each call, so a swap takes effect even after the window was
    // built. It must point to a live object whenever a command asks for a device.
    SelectionEnvironment* environment;

    JobDialogs& Dialogs() override { return environment->Dialogs(); }
    MessageService& Messages() override { return environment->Messages(); }
    std::vector<std::string> MountPoints() override { return environment->MountPoints(); }
};

const Names kAll = test::AllNames();
// What an earlier action left checked: the handled first.bin.
const Names kNone = {"first.bin"};
// gone.jpg is a handled file without a check mark, first.bin a handled file with one. The commands
// for all files leave both as they stand, so "all" lacks the one and "none" keeps the other.
const Names kAllChecked = [] {
    Names n = test::AllNames();
    n.erase("gone.jpg");
    return n;
}();

// names is a copy, so the shared constants stay whole. Erasing a name that is not in it does
// nothing.
Names Minus(Names names, const Names& less) {
    for (const auto& n : less)
        names.erase(n);
    return names;
}

// The order of the members matters: host takes the address of env and dlg takes host, so each is
// built after what it uses and destroyed before it. before copies the default locale ahead of
// SetUp, for TearDown to put back.
class SelectionCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Files of one group stand in the order of their folders; the C locale fixes that order.
        QLocale::setDefault(QLocale::c());
        SetActiveLanguage(LangGerman);
        dlg.SetMessageService(&env.boxes);
        dlg.BuildResultTree(test::SelectionResult());
        test::MarkHandledFiles(dlg.Tree());
    }
    void TearDown() override {
        QLocale::setDefault(before);
        SetActiveLanguage(LangGerman);
    }

    void Focus(const std::string& name) {
        // Commands that work from a file start at the current row. An empty name puts it on the
        // header of the first group, which is no file.
        const NodeRef ref = name.empty() ? NodeRef{0, -1} : test::FileNamed(dlg.Tree(), name);
        ASSERT_TRUE(ref.Valid()) << name;
        dlg.vst1()->setCurrentIndex(dlg.Model().IndexOf(ref));
    }
    QAction* Action(const std::string& name) const {
        return dlg.findChild<QAction*>(QString::fromStdString(name));
    }
    QMenu* Menu(const char* name) const { return dlg.findChild<QMenu*>(QString::fromLatin1(name)); }
    // The step of the last selection summary in the step log; 0 when none was written.
    int LastSummaryStep() const {
        // A summary begins like "resdlg 12017 Selected files: ". The walk goes backwards to the
        // newest one; the number starts after the first blank and stoi stops at the next, which
        // gives 12017.
        const auto entries = log.Entries();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->find(" Selected files: ") != std::string::npos)
                return std::stoi(it->substr(it->find(' ') + 1));
        return 0;
    }

    const QLocale before;
    test::ScopedHome home;
    test::StepLogCapture log;
    FakeSelectionEnvironment env;
    SelectionHost host{&env};
    Tres_dlg dlg{host};
};

TEST_F(SelectionCommandsTest, EveryCommandFromItsHandlerAndItsMenuItem) {
    // One command with the state it starts from and the state it must leave. before and after list
    // handled files too, which is why first.bin is part of every after set.
    struct Case {
        const char* item;
        Handler handler;
        const char* focus;
        Names before;
        const char* answer;  // typed into the input box or chosen in the folder browser
        Names after;
        // Tells which command ran, also where two would leave the same files checked. 12007 and
        // 12008 occur twice, each for two items that do the same.
        int step;
        bool asks;
    };
    using S = SelectionCommands;
    // Matching ignores case: "TXT" finds readme.txt and txt2html.exe, and the ending of photo.JPG
    // also takes photo.jpg. NOTES has no ending and matches only itself. Inverting readme.txt and
    // first.bin gives all but readme.txt, as the handled first.bin keeps its mark. The commands
    // that check the focused file's group do reach handled files: from photo.jpg they check
    // gone.jpg too.
    const Case cases[] = {
        {"Alleselektieren2", &S::Alleselektieren2Click, "", kNone, "", kAllChecked, 12017, true},
        {"Keinenselektieren2", &S::Keinenselektieren2Click, "", kAllChecked, "", kNone, 12016, true},
        {"Auswahlumkehren1", &S::Auswahlumkehren1Click, "", {"readme.txt", "first.bin"}, "",
         Minus(kAllChecked, {"readme.txt"}), 12015, true},
        {"Alleausserdenerstenselektieren1", &S::Alleausserdenerstenselektieren1Click, "", kNone, "",
         {"txt2html.exe", "NOTES", "photo.jpg", "third.bin", "first.bin"}, 12014, false},
        {"Alleausserdenletztenselektieren1", &S::Alleausserdenletztenselektieren1Click, "", kNone, "",
         {"readme.txt", "txt2html.exe", "photo.JPG", "second.bin", "first.bin"}, 12013, false},
        {"AlleausdieserGruppeselektieren1", &S::AlleausdieserGruppeselektieren1Click, "photo.jpg", kNone, "",
         {"photo.JPG", "photo.jpg", "gone.jpg", "first.bin"}, 12012, false},
        {"AlleausdieserGruppeDEselektieren1", &S::AlleausdieserGruppeDEselektieren1Click, "photo.jpg", kAllChecked, "",
         Minus(kAllChecked, {"photo.JPG", "photo.jpg"}), 12011, false},
        {"AlleDateienausdieserGruppeauerderausgewhlten1", &S::AlleDateienausdieserGruppeauerderausgewhlten1Click,
         "photo.jpg", kNone, "", {"photo.JPG", "gone.jpg", "first.bin"}, 12001, false},
        {"AlleDateienausdieserGruppeDEselektierenauerderausgewhlten1",
         &S::AlleDateienausdieserGruppeDEselektierenauerderausgewhlten1Click, "photo.jpg", kAllChecked, "",
         Minus(kAllChecked, {"photo.JPG"}), 12002, false},
        {"AlleDateienmitdieserDateiendung1", &S::AlleDateienmitdieserDateiendung1Click, "photo.JPG", kNone, "",
         {"photo.JPG", "photo.jpg", "first.bin"}, 12020, false},
        {"AlleDateienmitderDateiendung1", &S::AlleDateienmitderDateiendung1Click, "NOTES", kAllChecked, "",
         Minus(kAllChecked, {"NOTES"}), 12021, false},
        {"AlleDateienmitfolgendemNamensteil1", &S::AlleDateienmitfolgendemNamensteil1Click, "", kNone, "TXT",
         {"readme.txt", "txt2html.exe", "first.bin"}, 12004, false},
        {"AlleDateienmitfolgendemNamensteilDEselektieren2", &S::AlleDateienmitfolgendemNamensteilDEselektieren2Click,
         "", kAllChecked, "photo", Minus(kAllChecked, {"photo.JPG", "photo.jpg"}), 12003, false},
        {"AlleDateienmitgleicherDateigre1", &S::AlleDateienmitgleicherDateigre1Click, "second.bin", kNone, "",
         {"second.bin", "third.bin", "first.bin"}, 12022, false},
        {"AlleDateienmitgleicherDateigreDEselektieren1", &S::AlleDateienmitgleicherDateigreDEselektieren1Click,
         "readme.txt", kAllChecked, "", Minus(kAllChecked, {"readme.txt", "txt2html.exe", "NOTES"}), 12023, false},
        // The browser gives an existing folder; "/" is one on every system.
        {"AlleDateienselektierendieimfolgendenPfadliegen1", &S::AlleDateienselektierendieimfolgendenPfadliegen1Click,
         "", kNone, "/", kAllChecked, 12010, false},
        {"AlleDateienDEselektierendieimfolgendenPfadliegen1",
         &S::AlleDateienDEselektierendieimfolgendenPfadliegen1Click, "", kAllChecked, "/", kNone, 12009, false},
        {"AlleDateienausdiesemPfad1", &S::AlleDateienausdiesemPfad1Click, "readme.txt", kNone, "",
         {"readme.txt", "first.bin"}, 12008, false},
        {"AlleDateienausdiesemPfadDEselektieren2", &S::AlleDateienausdiesemPfadDEselektieren2Click, "readme.txt",
         kAllChecked, "", Minus(kAllChecked, {"readme.txt"}), 12007, false},
        {"AlleDateienausdiesemPfadinklUnterverzeichnisse2", &S::AlleDateienausdiesemPfadinklUnterverzeichnisse2Click,
         "readme.txt", kNone, "", {"readme.txt", "txt2html.exe", "first.bin"}, 12006, false},
        {"AlleDateienausdiesemPfadinklUnterverzeichnisseDEselektieren1",
         &S::AlleDateienausdiesemPfadinklUnterverzeichnisseDEselektieren1Click, "readme.txt", kAllChecked, "",
         Minus(kAllChecked, {"readme.txt", "txt2html.exe"}), 12005, false},
        // /data/ lies on "/"; /data/sub/ and /mnt/usb/ are file systems of their own.
        {"AlleDateienausdiesemHauptverzeichnisRoot1", &S::AlleDateienausdiesemHauptverzeichnisRoot1Click,
         "readme.txt", kNone, "", {"readme.txt", "NOTES", "photo.JPG", "second.bin", "third.bin", "first.bin"}, 14020,
         false},
        {"AlleDateienausdiesemHauptverzeichnisRootDEselektieren1",
         &S::AlleDateienausdiesemHauptverzeichnisRootDEselektieren1Click, "photo.jpg", kAllChecked, "",
         Minus(kAllChecked, {"photo.jpg"}), 14043, false},
        {"AlleDateienderenPfadfolgendesenthlt1", &S::AlleDateienderenPfadfolgendesenthlt1Click, "", kNone, "usb",
         {"photo.jpg", "first.bin"}, 12914, false},
        {"AlleDateienDEselektierenderenPfadfolgendesenthlt1",
         &S::AlleDateienDEselektierenderenPfadfolgendesenthlt1Click, "", kAllChecked, "DATA",
         Minus(kAllChecked, {"readme.txt", "txt2html.exe", "NOTES", "photo.JPG"}), 12944, false},
        {"AlleDateienmitgleichemDatum1", &S::AlleDateienmitgleichemDatum1Click, "txt2html.exe", kNone, "",
         {"readme.txt", "txt2html.exe", "photo.JPG", "first.bin"}, 12024, false},
        {"AlleDateienmitgleichemDatumDEselektieren1", &S::AlleDateienmitgleichemDatumDEselektieren1Click, "NOTES",
         kAllChecked, "", Minus(kAllChecked, {"NOTES"}), 12025, false},
        {"AlleDateienausdiesemPfadselektieren1", &S::AlleDateienausdiesemPfadselektieren1Click, "readme.txt", kNone,
         "", {"readme.txt", "first.bin"}, 12008, false},
        {"AlleDateienausdiesemPfadDEselektierenCtrlP1", &S::AlleDateienausdiesemPfadDEselektierenCtrlP1Click,
         "readme.txt", kAllChecked, "", Minus(kAllChecked, {"readme.txt"}), 12007, false},
    };
    for (const auto& c : cases) {
        // The first round tests the handler itself, the second that the menu item is connected to
        // that same handler. Both must end alike.
        for (const bool fromMenu : {false, true}) {
            SCOPED_TRACE(std::string(c.item) + (fromMenu ? " (menu)" : " (handler)"));
            test::SetCheckedNames(dlg.Tree(), c.before);
            Focus(c.focus);
            // The same answer is queued for both kinds of dialog, because a row does not say which
            // one its command opens. Assigning new lists also drops an answer that the command
            // before left unused.
            env.dialogs.inputs = {std::string(c.answer)};
            env.dialogs.folders = {std::string(c.answer)};
            const size_t boxes = env.boxes.Boxes().size();
            if (fromMenu) {
                ASSERT_TRUE(Action(c.item)) << c.item;
                Action(c.item)->trigger();
            } else {
                (dlg.Selection().*c.handler)();
            }
            EXPECT_EQ(test::CheckedNames(dlg.Tree()), c.after);
            EXPECT_EQ(LastSummaryStep(), c.step);
            // No answer is scripted, and the reply of the fake then counts as consent, since the
            // three asking rows must reach their after state.
            EXPECT_EQ(env.boxes.Boxes().size() - boxes, c.asks ? 1u : 0u);
            // The summary counts what is marked: never a handled file.
            Names marked = c.after;
            marked.erase("first.bin");
            marked.erase("gone.jpg");
            // After the group of photo.jpg was checked, four names carry a mark, but gone.jpg and
            // first.bin are handled, so the count is 2.
            EXPECT_EQ(dlg.CheckedFileCount(), static_cast<int32_t>(marked.size()));
        }
    }
    EXPECT_EQ(env.boxes.Boxes()[0].Kind, MsgKind::Confirmation);
    EXPECT_EQ(env.boxes.Boxes()[0].Text, "Sind Sie sicher, daß Sie ALLE Dateien selektieren wollen?");
    EXPECT_EQ(env.boxes.Boxes()[0].Buttons, MsgButton::Yes | MsgButton::No);
}

TEST_F(SelectionCommandsTest, AQuestionAnsweredNoDoesNothingAtAll) {
    const Handler asking[] = {&SelectionCommands::Alleselektieren2Click, &SelectionCommands::Keinenselektieren2Click,
                              &SelectionCommands::Auswahlumkehren1Click};
    test::SetCheckedNames(dlg.Tree(), {"readme.txt", "first.bin"});
    // Writes a summary with step 1 as a marker. Had a declined command gone on to its own summary,
    // the last step would be 12017, 12016 or 12015.
    dlg.UpdateSelectionInfo(1);
    for (const Handler h : asking) {
        env.boxes.Script({mrNo});
        (dlg.Selection().*h)();
    }
    EXPECT_EQ(env.boxes.Boxes().size(), 3u);
    EXPECT_EQ(test::CheckedNames(dlg.Tree()), (Names{"readme.txt", "first.bin"}));
    EXPECT_EQ(LastSummaryStep(), 1);
}

TEST_F(SelectionCommandsTest, WithoutAFocusedFileOrAnAnswerNothingChangesButTheSummaryRuns) {
    using S = SelectionCommands;
    struct Case {
        Handler handler;
        int step;
    };
    // These work from the group, ending, size, path or date of the focused file. Without a usable
    // file they must leave the marks alone and still write their step, which is the sign that they
    // ran at all.
    const Case needFocus[] = {
        {&S::AlleausdieserGruppeselektieren1Click, 12012},
        {&S::AlleDateienausdieserGruppeauerderausgewhlten1Click, 12001},
        {&S::AlleDateienmitdieserDateiendung1Click, 12020},
        {&S::AlleDateienmitgleicherDateigre1Click, 12022},
        {&S::AlleDateienausdiesemPfad1Click, 12008},
        {&S::AlleDateienausdiesemPfadinklUnterverzeichnisse2Click, 12006},
        {&S::AlleDateienausdiesemHauptverzeichnisRoot1Click, 14020},
        {&S::AlleDateienmitgleichemDatum1Click, 12024},
        {&S::AlleDateienausdiesemPfadselektieren1Click, 12008},
    };
    // A group node, a handled file, and no focus at all.
    for (const char* focus : {"", "gone.jpg", "-"}) {
        for (const auto& c : needFocus) {
            SCOPED_TRACE(std::string(focus) + " " + std::to_string(c.step));
            // "-" is no file name but stands for a cleared current row, which Qt expresses by an
            // invalid index.
            if (std::string(focus) == "-")
                dlg.vst1()->setCurrentIndex(QModelIndex());
            else
                Focus(focus);
            (dlg.Selection().*c.handler)();
            EXPECT_EQ(test::CheckedNames(dlg.Tree()), kNone);
            EXPECT_EQ(LastSummaryStep(), c.step);
        }
    }
    // Cancel in the input boxes and the folder browser, and a folder that does not exist.
    const Case needAnswer[] = {
        {&S::AlleDateienmitfolgendemNamensteil1Click, 12004},
        {&S::AlleDateienderenPfadfolgendesenthlt1Click, 12914},
        {&S::AlleDateienselektierendieimfolgendenPfadliegen1Click, 12010},
    };
    for (const auto& c : needAnswer) {
        SCOPED_TRACE(c.step);
        (dlg.Selection().*c.handler)();
        EXPECT_EQ(test::CheckedNames(dlg.Tree()), kNone);
        EXPECT_EQ(LastSummaryStep(), c.step);
    }
    // The folder browser does answer now, but with a path that was never created, and this has to
    // count the same as Cancel.
    env.dialogs.folders = {home.home() + "/no such folder"};
    dlg.Selection().AlleDateienselektierendieimfolgendenPfadliegen1Click();
    EXPECT_EQ(test::CheckedNames(dlg.Tree()), kNone);
    // asked holds the dialogs in order, so the list also shows that the nine commands above opened
    // none. The folder browser stands here twice, once cancelled and once with the missing folder.
    EXPECT_EQ(env.dialogs.asked,
              (std::vector<std::string>{"input:Selektierung|Teil des Dateinamens eingeben:|",
                                        "input:Selektierung|Teil des Verzeichnisnamens eingeben:|",
                                        "folder:Ordnerauswahl|Ordner auswählen", "folder:Ordnerauswahl|Ordner auswählen"}));
}

// A device that fails: the failure is logged where the command says, and the summary still runs.
TEST_F(SelectionCommandsTest, AFailedCommandIsLoggedAndStillSumsUp) {
    // Message boxes still work, while dialogs and mount points throw. This hits the root command
    // at its mount lookup and the name command at its input box.
    class FailingEnvironment final : public SelectionEnvironment {
    public:
        explicit FailingEnvironment(FakeSelectionEnvironment& inner) : inner_(inner) {}
        JobDialogs& Dialogs() override { throw std::runtime_error("no dialogs"); }
        MessageService& Messages() override { return inner_.boxes; }
        std::vector<std::string> MountPoints() override { throw std::runtime_error("no mounts"); }
        bool CommandsBlocked() override { return false; }

    private:
        FakeSelectionEnvironment& inner_;
    } failing(env);
    host.environment = &failing;
    Focus("readme.txt");
    // The process log is not a member of the fixture and may hold earlier entries, so it is
    // emptied before its last entry is checked.
    ProcessLog().clear();
    // Neither exception may leave its handler, as that would end the test here. The last summary
    // is then that of the second command, 12004.
    dlg.Selection().AlleDateienausdiesemHauptverzeichnisRoot1Click();
    dlg.Selection().AlleDateienmitfolgendemNamensteil1Click();
    EXPECT_EQ(LastSummaryStep(), 12004);
    const auto entries = log.Entries();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "resdlg 6758 Error: Unexpected End"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "resdlg 53 Error: Unexpected End"), entries.end());
    ASSERT_FALSE(ProcessLog().empty());
    EXPECT_NE(ProcessLog().back().find("Fehler: Selektieren bestimmter Dateien schlug fehl"), std::string::npos);
    EXPECT_EQ(test::CheckedNames(dlg.Tree()), kNone);
}

TEST_F(SelectionCommandsTest, TheChosenFolderKeepsItsBytesAndBecomesTheLastBrowsedFolder) {
    // The name holds a blank and a two-byte UTF-8 letter. The path must come back byte for byte,
    // apart from the closing slash added to the browser's answer.
    const std::string chosen = home.home() + "/Fotos \xC3\x9C";
    std::filesystem::create_directories(chosen);
    env.dialogs.folders = {chosen + "/"};
    EXPECT_EQ(dlg.Selection().BrowseFolder(), chosen);
    EXPECT_EQ(dlg.Selection().LastBrowsedFolder(), chosen);
    // nullopt is Cancel. Neither this nor the missing folder below may overwrite the remembered
    // one.
    env.dialogs.folders = {std::nullopt};
    EXPECT_EQ(dlg.Selection().BrowseFolder(), "");
    env.dialogs.folders = {chosen + "/missing"};
    EXPECT_EQ(dlg.Selection().BrowseFolder(), "");
    EXPECT_EQ(dlg.Selection().LastBrowsedFolder(), chosen);
}

TEST_F(SelectionCommandsTest, MenusCarryTheirCaptionsAndKeysInBothLanguages) {
    QMenu* menu = Menu("Selektierung1");
    ASSERT_TRUE(menu);
    // The window's menus in their order, the selection third.
    std::vector<std::string> bar;
    // Object names are compared because they do not change with the language, as titles do. An
    // action without a menu gives an empty string and would break the comparison.
    for (QAction* a : dlg.menuBar()->actions())
        bar.push_back(a->menu() ? a->menu()->objectName().toStdString() : "");
    EXPECT_EQ(bar, (std::vector<std::string>{"Datei1", "Bearbeiten1", "Selektierung1", "Ausnahmenliste1", "Export1",
                                             "Jobs1", "Hilfe1"}));
    EXPECT_EQ(menu->title(), QStringLiteral("Selektierung"));
    std::vector<std::string> top;
    // A submenu is listed by the name of its menu, a plain item by its own and a separator as "-",
    // so order and grouping are checked together.
    for (QAction* a : menu->actions())
        top.push_back(a->isSeparator() ? "-" : (a->menu() ? a->menu()->objectName() : a->objectName()).toStdString());
    EXPECT_EQ(top, (std::vector<std::string>{"Alleselektieren2", "Keinenselektieren2", "Auswahlumkehren1", "-", "KriteriumAnordnung1",
                                "KriteriumDateiname1", "KriteriumDateigre1", "KriteriumDateipfad1",
                                "KriteriumDateidatum1", "-", "Referenzordner1"}));
    EXPECT_EQ(Menu("KriteriumDateipfad1")->actions().size(), 10);
    // An empty key means no shortcut. AlleDateienausdiesemPfadselektieren1 does the same as
    // AlleDateienausdiesemPfad1, yet only the latter carries Alt+P: Qt treats a key shared by two
    // active actions as ambiguous and triggers neither.
    const std::pair<const char*, const char*> keys[] = {
        {"Alleselektieren2", "Ctrl+A"},
        {"AlleausdieserGruppeselektieren1", "Alt+G"},
        {"AlleausdieserGruppeDEselektieren1", "Ctrl+G"},
        {"AlleDateienmitdieserDateiendung1", "Alt+D"},
        {"AlleDateienmitderDateiendung1", "Ctrl+D"},
        {"AlleDateienausdiesemPfad1", "Alt+P"},
        {"AlleDateienausdiesemPfadDEselektieren2", "Ctrl+P"},
        {"AlleDateienausdiesemPfadinklUnterverzeichnisse2", "F9"},
        {"AlleDateienausdiesemPfadinklUnterverzeichnisseDEselektieren1", "Alt+F9"},
        {"Keinenselektieren2", ""},
        {"AlleDateienausdiesemPfadselektieren1", ""},
    };
    for (const auto& [item, key] : keys)
        EXPECT_EQ(Action(item)->shortcut().toString(), QString::fromLatin1(key)) << item;

    QMenu* popup = Menu("Selektion1");
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->parent(), Menu("pop1"));
    EXPECT_EQ(popup->title(), QStringLiteral("Selektion"));
    EXPECT_EQ(popup->actions().size(), 2);
    EXPECT_EQ(Action("AlleDateienausdiesemPfadDEselektierenCtrlP1")->text(),
              QStringLiteral("Alle Dateien aus diesem Pfad DEselektieren Strg-P"));
    EXPECT_EQ(Action("AlleDateienmitgleicherDateigre1")->text(),
              QStringLiteral("Alle Dateien mit gleicher Dateigröße selektieren"));

    // menu still points to the menu fetched at the start, so the titles must change in the
    // existing objects.
    SetActiveLanguage(LangEnglish);
    EXPECT_EQ(menu->title(), QStringLiteral("Selection"));
    EXPECT_EQ(Menu("KriteriumDateigre1")->title(), QStringLiteral("Critera file size"));
    EXPECT_EQ(Action("Alleausserdenerstenselektieren1")->text(),
              QStringLiteral("Select all files except every first of each group"));
    // The question takes its text when it is asked and so follows the new language. No keeps the
    // command from changing a mark.
    env.boxes.Script({mrNo});
    dlg.Selection().Keinenselektieren2Click();
    EXPECT_EQ(env.boxes.Boxes().back().Text, "Are you sure, that you want to unselect all files?");
}

}  // namespace
}  // namespace tf
