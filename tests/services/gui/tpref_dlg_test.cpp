/*
 * Drives the preferences dialog through its named controls, with a temporary home and program
 * folder and fakes for the system services. PrefHost stands between the dialog, the main window
 * and the tips window, and records what the dialog asks of it. Most tests follow the same path:
 * store preferences, call Make, show the dialog so that it loads them, work the controls, hide it
 * so that it saves, then read the store again. Language, program folder, step log and restore
 * point number are process-wide, so the fixture puts them back after each test.
 */
#include "services/gui/tpref_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <filesystem>
#include <gtest/gtest.h>

#include "services/program_folders.h"
#include "platform/no_system_restore.h"
#include "services/process_priority_choice.h"
#include "services/restore_points.h"
#include "platform/desktop_shell.h"
#include "services/atomic_file.h"
#include "platform/file_reader.h"
#include "services/gui/ttips.h"
#include "services/inis.h"
#include "services/language.h"
#include "services/reghelp.h"
#include "services/restore_points.h"
#include "services/steplog.h"
#include "support/fake_desktop_shell.h"
#include "support/fake_message_service.h"
#include "support/fake_process_priority.h"
#include "support/fake_system_restore.h"
#include "support/scoped_home.h"

namespace tf {
namespace {

// The program as the preferences see it; the tips window, when a test has one, hangs on it too.
class PrefHost final : public PreferencesHost, public TipsHost {
public:
    QWidget mainWindow;
    // Not owned, and null while there is no dialog to reach; a test that destroys the dialog early
    // must clear this too.
    Tpref_dlg* dlg = nullptr;
    Ttips* tips = nullptr;
    std::vector<int32_t> topics;
    std::vector<std::string> chooserCaptions;
    // The answer ChooseFolder will give; no value plays a cancelled chooser.
    std::optional<std::string> chosenFolder;
    std::string exportFolder;  // the main window's
    int exportDialogShown = 0;

    void ShowMainWindow() override { mainWindow.show(); }
    void ShowExportDialog() override { ++exportDialogShown; }
    void ShowTips() override {}
    // Carries a change of the tips preference from the dialog to the tips window's own box, if a
    // test has attached one.
    void TipsOnStartChanged(bool on) override {
        if (tips)
            tips->CheckTipOnStart()->setChecked(on);
    }
    std::string ExportFolder() override { return exportFolder; }
    void SetExportFolder(const std::string& folder) override { exportFolder = folder; }
    void ShowHelpTopic(int32_t topic) override { topics.push_back(topic); }
    std::optional<std::string> ChooseFolder(QWidget*, const QString& caption, const QString&) override {
        chooserCaptions.push_back(caption.toStdString());
        return chosenFolder;
    }
    void PrintHtml(QWidget*, const QString&) override {}
    // The way back: the tips window reports that tips were turned off, and the dialog takes it
    // over.
    void StartTipsTurnedOff() override {
        if (dlg)
            dlg->StartTipsTurnedOff();
    }
};

// Owns everything a dialog needs. The dialog member is declared after the host and the fakes, so
// it is also destroyed before them.
class PrefDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old values must be read before the lines below replace them, because TearDown
        // restores from these copies.
        savedProgram = ProgramFolder();
        savedLanguageFile = LanguageFile();
        savedStepLog = StepLog();
        SetProgramFolder(program.folder());
        SetActiveLanguage(LangGerman);
        RestorePointSequence() = 0;
    }
    void TearDown() override {
        // The dialog goes first, while the services it was given are still registered. The
        // registrations are then cleared because the fakes are members of this fixture and vanish
        // with it.
        dlg.reset();
        SetAppSystemRestore(nullptr);
        SetAppProcessPriority(nullptr);
        SetAppDesktopShell(nullptr);
        SetProgramFolder(savedProgram);
        LanguageFile() = savedLanguageFile;
        StepLog() = savedStepLog;
        SetActiveLanguage(LangGerman);
        RestorePointSequence() = 0;
    }

    // Builds a new dialog and replaces an earlier one. A null argument means the fixture's own
    // fake. The services are registered before the constructor runs, so they are already there for
    // whatever the dialog asks while it is built.
    Tpref_dlg& Make(SystemRestore* restore = nullptr, MessageService* messages = nullptr) {
        SetAppSystemRestore(restore ? restore : &restoreFake);
        SetAppProcessPriority(&priority);
        SetAppDesktopShell(&shell);
        dlg = std::make_unique<Tpref_dlg>(host);
        dlg->SetMessageService(messages ? messages : &boxes);
        host.dlg = dlg.get();
        return *dlg;
    }
    template <class W>
    W* Control(const char* name) const {
        // The lookup matches both object name and widget type, so a wrong type gives null just as
        // a wrong name does, and the expectation reports the name.
        W* w = dlg->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Goes through Qt's click(), which does nothing on a disabled button.
    void Click(const char* name) const { Control<QAbstractButton>(name)->click(); }
    QTableWidget* Grid() const { return Control<QTableWidget>("priorgrid"); }
    // Flattens each row to "extension=priority"; the empty row kept at the end for new input
    // therefore shows as "=".
    std::vector<std::string> GridTexts() const {
        std::vector<std::string> out;
        for (const PriorityEntry& e : dlg->PriorityGridRows())
            out.push_back(e.Extension + "=" + e.Priority);
        return out;
    }
    // The raw text of the settings file, or an empty string if it cannot be read, for tests that
    // need to see whether the file was touched at all.
    std::string Stored() const {
        std::string text;
        return ReadWholeFileText(home.settingsFile(), text) ? text : "";
    }

    test::ScopedHome home;
    test::TempDir program;
    PrefHost host;
    // The references here are shorthand for members of host, which must be declared before them.
    QWidget& mainWindow = host.mainWindow;
    test::FakeSystemRestore restoreFake;
    test::FakeProcessPriority priority;
    test::FakeDesktopShell shell;
    test::FakeMessageService boxes;
    std::vector<int32_t>& topics = host.topics;
    std::vector<std::string>& chooserCaptions = host.chooserCaptions;
    std::optional<std::string>& chosenFolder = host.chosenFolder;
    std::unique_ptr<Tpref_dlg> dlg;
    std::string savedProgram, savedLanguageFile;
    std::string& exportFolder = host.exportFolder;
    StepLogState savedStepLog;
};

TEST_F(PrefDlgTest, EveryPageAndControlCarriesItsName) {
    Make();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Tandriflex-Einstellungen"));
    // Six pages, matching the six Tab_ names below. The loop ignores the returned pointers because
    // Control itself fails on a name it cannot find.
    EXPECT_EQ(Control<QTabWidget>("PageControl1")->count(), 6);
    for (const char* name :
         {"Tab_Dialogs", "Tab_Security", "Tab_Power", "Tab_XML", "Tab_Sysinfo", "Tab_Paths", "Buhelp", "BuRestorePoint",
          "buclose", "advlanguage", "checktipsdlg", "BuShowExport", "bustarttips", "confirmsteplog", "confirmdeletelog",
          "confirmwarngroups", "confirmdelete", "confirmappstart", "chk_extensions", "chk_UseAPM", "check_Bat",
          "check_batstart", "chk_percent", "editpower", "spinpower", "cb_priority", "confirm_ramboost",
          "screensaveractive", "revspin", "buhelprevision", "checkpriority", "prioredit", "spinprior", "BuPriorAdd",
          "priorgrid", "BuPriorDelete", "chk_XMLtoZIP", "chk_ZIPtoSFX", "syslist", "buprint", "buexport",
          "ed_exportdir", "BuSelExportDir", "chk_var_exportnames", "Label1", "Label2", "Label4", "sLabel2", "sLabel3",
          "sLabel4", "sLabel7", "sLabel8"})
        Control<QWidget>(name);
    EXPECT_FALSE(Control<QPushButton>("BuRestorePoint")->isEnabled());
    // isHidden is true only for a widget hidden on its own account, so it says something even
    // though the dialog has not been shown yet.
    EXPECT_TRUE(Control<QCheckBox>("confirmwarngroups")->isHidden());
    EXPECT_TRUE(Control<QLineEdit>("editpower")->isReadOnly());
    dlg->show();
    QApplication::processEvents();
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(PrefDlgTest, ShowingLoadsEveryPreferenceAndHidingSavesThem) {
    Preferences stored;
    stored.ConfirmDelete = false;
    stored.Steplog = false;
    stored.CheckBatOnStart = false;
    stored.Percent = "25";
    stored.ExportDir = program.folder();
    stored.Priority = 0;
    stored.UsePriority = true;
    stored.ZIPToEXE = true;
    // Two extensions that differ only in case must stay two entries, in their order.
    stored.Priorities = {{".doc", "5"}, {".DOC", "7"}};
    SavePreferences(stored);

    Make();
    dlg->show();
    // Reads the values back from the controls, so every stored field must have reached its
    // control.
    EXPECT_EQ(dlg->CurrentPreferences(), stored);
    EXPECT_EQ(GridTexts(), (std::vector<std::string>{".doc=5", ".DOC=7", "="}));
    // Showing does more than fill controls: the export folder goes to the host, the step log gets
    // its file and the process priority is requested.
    EXPECT_EQ(exportFolder, program.folder());
    EXPECT_EQ(StepLog().StepLogFile, program.folder() + "_Steplog.log");
    EXPECT_EQ(priority.requested, std::vector<int>{19});  // the stored idle priority took effect at once

    Control<QCheckBox>("confirmdelete")->setChecked(true);
    Control<QCheckBox>("chk_XMLtoZIP")->setChecked(true);
    Control<QLineEdit>("prioredit")->setText(QStringLiteral(".ini"));
    Click("BuPriorAdd");
    // Hiding is what saves. The new entry takes its priority from the spin box, which was not
    // touched and stands at 0.
    dlg->hide();
    Preferences expected = stored;
    expected.ConfirmDelete = true;
    expected.XMLToZIP = true;
    expected.Priorities.push_back({".ini", "0"});
    EXPECT_EQ(LoadPreferences(), expected);
}

TEST_F(PrefDlgTest, NothingIsSavedFromControlsThatNeverHeldTheStoredValues) {
    Preferences stored;
    stored.ConfirmDelete = false;
    SavePreferences(stored);
    const std::string before = Stored();
    // The dialog was never shown, so its controls hold only their initial states. Saving them
    // would overwrite the stored ConfirmDelete, so the call must leave the file as it is.
    Make().SavePreferences();
    EXPECT_EQ(Stored(), before);
}

TEST_F(PrefDlgTest, GridAddsOnlyWithAnExtensionAndRemovesOnlyEntryRows) {
    Make();
    dlg->show();
    auto* ext = Control<QLineEdit>("prioredit");
    auto* prio = Control<QSpinBox>("spinprior");

    Click("BuPriorAdd");  // empty extension
    EXPECT_EQ(GridTexts(), std::vector<std::string>{"="});
    ext->setText(QStringLiteral("dll"));
    prio->setValue(5);
    Click("BuPriorAdd");
    ext->setText(QStringLiteral("ini"));
    prio->setValue(3);
    Click("BuPriorAdd");
    EXPECT_EQ(GridTexts(), (std::vector<std::string>{"dll=5", "ini=3", "="}));

    struct Case {
        const char* name;
        int clicked;  // -1: no click
        std::vector<std::string> after;
    };
    // The cases run one after another on the same grid: the first two must change nothing for the
    // third to find both entries.
    const Case cases[] = {
        {"no row clicked", -1, {"dll=5", "ini=3", "="}},
        {"the empty last row", 2, {"dll=5", "ini=3", "="}},
        {"an entry row", 0, {"ini=3", "="}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deletion acts on the row clicked last, not on a row passed to it, so the click has to
        // come first. Row 2 is the empty input row after entries 0 and 1.
        if (c.clicked >= 0)
            dlg->priorgridClickCell(c.clicked, 0);
        Click("BuPriorDelete");
        EXPECT_EQ(GridTexts(), c.after);
    }

    // a row clicked before the grid reloaded with fewer rows is forgotten
    dlg->priorgridClickCell(0, 0);
    // Hiding saves the grid, so it has to come before the new list is stored; the other way round
    // it would overwrite that list.
    dlg->hide();
    tf::Preferences one;
    one.Priorities = {{"a", "1"}};
    SavePreferences(one);
    dlg->show();
    EXPECT_EQ(dlg->SelectedPriorRow(), -1);
    Click("BuPriorDelete");
    EXPECT_EQ(GridTexts(), (std::vector<std::string>{"a=1", "="}));

    // text typed into the last row becomes an entry instead of being dropped at the save
    Grid()->setItem(1, 0, new QTableWidgetItem(QStringLiteral("txt")));
    // Row 1 was the empty input row. Once it has text it counts as an entry with an empty
    // priority, and a new empty row follows it.
    EXPECT_EQ(GridTexts(), (std::vector<std::string>{"a=1", "txt=", "="}));
    dlg->hide();
    EXPECT_EQ(LoadPreferences().Priorities, (std::vector<PriorityEntry>{{"a", "1"}, {"txt", ""}}));
}

TEST_F(PrefDlgTest, PowerPercentStaysBetweenZeroAndHundred) {
    Make();
    auto* edit = Control<QLineEdit>("editpower");
    // The step is taken first and the result is then limited: 150 down gives 149 and so 100, -3 up
    // gives -2 and so 0. Text that is not a number behaves like 10, so Up gives 11.
    const struct {
        const char* start;
        const char* button;
        const char* after;
    } cases[] = {
        {"100", "spinpowerUp", "100"}, {"0", "spinpowerDown", "0"},   {"10", "spinpowerUp", "11"},
        {"10", "spinpowerDown", "9"},  {"abc", "spinpowerUp", "11"},  {"150", "spinpowerDown", "100"},
        {"-3", "spinpowerUp", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.button);
        edit->setText(QString::fromLatin1(c.start));
        Click(c.button);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.after));
    }
}

TEST_F(PrefDlgTest, PagingKeysAndEscCloseFromAnyControlAndF1OpensHelp) {
    Make();
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        // Hidden again for each key, so that a visible main window can only come from this close.
        mainWindow.hide();
        dlg->show();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // The key goes to a line edit, which has its own use for Home; the dialog has to take it
        // before the control does.
        QApplication::sendEvent(Control<QLineEdit>("ed_exportdir"), &press);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_TRUE(mainWindow.isVisible());
    }
    dlg->show();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(Grid(), &f1);
    Click("Buhelp");
    Click("buhelprevision");
    // F1 in the grid and the help button open the same topic, the button beside the revision
    // setting another one, and none of them closes the dialog.
    EXPECT_EQ(topics, (std::vector<int32_t>{10037, 10037, 10038}));
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(PrefDlgTest, AfterTheExportDialogOpenedThemCloseNoLongerShowsTheMainWindow) {
    Make();
    // The fixture never shows the main window, so it stays hidden until some way of closing brings
    // it up.
    dlg->SetCalledByExportDialog();
    dlg->show();
    Click("buclose");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(mainWindow.isVisible());
    dlg->show();
    dlg->close();  // the title bar always shows it
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(PrefDlgTest, RestorePointButton) {
    // One row per outcome: ids picks the expected message, requests is how many calls reach the
    // service, and stored is the number kept afterwards.
    struct Case {
        const char* name;
        bool offered;  // false: the platform's real answer
        bool accepts;
        int64_t sequence;
        int ids;
        MsgKind kind;
        size_t requests;
        int64_t stored;
    };
    const Case cases[] = {
        {"created", true, true, 57, 302, MsgKind::Information, 2, 57},
        {"the begin gives 0", true, true, 0, 300, MsgKind::Error, 1, 0},
        {"the begin is refused", true, false, 57, 300, MsgKind::Error, 1, 0},
        {"not on this system", false, true, 57, 301, MsgKind::Error, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeSystemRestore fake;
        fake.accepts = c.accepts;
        fake.answer = {0, c.sequence};
        NoSystemRestore none;
        test::FakeMessageService messages;
        // The cast gives both branches the common base type, without which the conditional
        // expression would not compile.
        Make(c.offered ? static_cast<SystemRestore*>(&fake) : &none, &messages);
        dlg->show();
        EXPECT_EQ(Control<QPushButton>("BuRestorePoint")->isEnabled(), c.offered);
        // Called directly, since a click on the disabled button would never reach the handler in
        // the case where the service is not offered.
        dlg->BuRestorePointClick();
        ASSERT_EQ(messages.Boxes().size(), 1u);
        EXPECT_EQ(messages.Boxes()[0].Kind, c.kind);
        EXPECT_EQ(messages.Boxes()[0].Text, std::string(c.ids == 302   ? "Wiederherstellungspunkt erstellt"
                                                        : c.ids == 300 ? "Sicherung nicht möglich, Dienst abgeschaltet?"
                                                                       : "Dienst steht unter diesem Betriebssystem "
                                                                         "nicht zur Verfügung!"));
        EXPECT_EQ(fake.requests.size(), c.requests);
        // Success takes two requests, a begin and an end, and the end must carry the number the
        // begin returned, here 57. A begin that is refused or returns 0 is not followed by an end.
        if (c.requests == 2) {
            EXPECT_EQ(fake.requests[1].EventType, RestoreEventEnd);
            EXPECT_EQ(fake.requests[1].RestorePointType, RestoreTypeApplicationInstall);
            EXPECT_EQ(fake.requests[1].SequenceNumber, 57);
        }
        // The number is not reset between the cases, so the second row also shows that the 57 of
        // the first is gone after a failed begin.
        EXPECT_EQ(RestorePointSequence(), c.stored);
        dlg->hide();
    }
}

TEST_F(PrefDlgTest, LanguageSwitchChangesEveryTextAndIsStoredAtOnce) {
    // Only the English file exists, which sets up both outcomes: a switch that finds its file and
    // one that does not.
    program.write("lang/english.lng", "[Tandriflex]\n");
    LanguageFile() = "/before.lng";
    Make();
    dlg->show();
    auto* combo = Control<QComboBox>("advlanguage");
    EXPECT_EQ(combo->currentIndex(), 0);
    combo->setCurrentIndex(1);
    dlg->advlanguageChange();
    EXPECT_EQ(ActiveLanguage(), LangEnglish);
    EXPECT_EQ(LanguageFile(), program.folder() + "lang/english.lng");
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Tandriflex - Settings"));
    EXPECT_EQ(Grid()->horizontalHeaderItem(0)->text(), QStringLiteral("Extensions;"));
    // The stored number is one above the combo index: index 1 is saved as 2 for English, and index
    // 0 below as 1 for German.
    EXPECT_EQ(ReadRegInteger(RegRoot::CurrentUser, ProgramKey, "Language", 0), 2);

    combo->setCurrentIndex(0);  // no German file in this program folder: the file stays
    dlg->advlanguageChange();
    EXPECT_EQ(ActiveLanguage(), LangGerman);
    EXPECT_EQ(LanguageFile(), program.folder() + "lang/english.lng");
    EXPECT_EQ(ReadRegInteger(RegRoot::CurrentUser, ProgramKey, "Language", 0), 1);
}

TEST_F(PrefDlgTest, SystemGridIsFilledOnActivationAndExportedEscaped) {
    Make();
    dlg->show();
    // Changed after the show, with characters that HTML must escape, so activation has to fetch
    // the folder from the host again.
    exportFolder = program.folder() + "a<b>&c/";
    dlg->FormActivate();
    const auto rows = dlg->SystemGridRows();
    // Seventeen rows with the heading row included; the export folder comes last, at index 16.
    ASSERT_EQ(rows.size(), 17u);
    EXPECT_EQ(rows[0], (std::array<std::string, 2>{"Eigenschaft:", "Wert:"}));
    EXPECT_EQ(rows[1][0], "Datum:");
    EXPECT_EQ(rows[3][0], "Version");
    EXPECT_EQ(rows[5][0], "tandriflex");
    EXPECT_EQ(rows[16], (std::array<std::string, 2>{"Exportorder:", program.folder() + "a<b>&c/"}));
    EXPECT_EQ(Control<QLineEdit>("ed_exportdir")->text().toStdString(), exportFolder);

    Click("buexport");
    const std::string page = program.folder() + "Debug_Tandriflex.html";
    std::string html;
    ASSERT_TRUE(ReadWholeFileText(page, html));
    EXPECT_NE(html.find("a&lt;b&gt;&amp;c/"), std::string::npos);
    // The page is written first and then opened through the desktop shell, with no message box on
    // success.
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].kind, "document");
    EXPECT_EQ(shell.calls[0].target, page);
    EXPECT_TRUE(boxes.Boxes().empty());

    // a program folder that cannot be written sends the page to the user's data folder
    SetProgramFolder(program.folder() + "missing/");
    Click("buexport");
    ASSERT_EQ(shell.calls.size(), 2u);
    EXPECT_EQ(shell.calls[1].target, WritableDataFolder() + "Debug_Tandriflex.html");
    std::filesystem::remove(shell.calls[1].target);
}

TEST_F(PrefDlgTest, ChosenExportFolderTakesEffectAtOnce) {
    Make();
    dlg->show();
    exportFolder = "/old/";
    // A cancelled chooser still counts as asked, which is why two captions are expected, but it
    // leaves the folder alone.
    chosenFolder = std::nullopt;
    Click("BuSelExportDir");
    EXPECT_EQ(exportFolder, "/old/");
    chosenFolder = "/media/usb/export";
    Click("BuSelExportDir");
    EXPECT_EQ(chooserCaptions, (std::vector<std::string>{"Ordner angeben", "Ordner angeben"}));
    // The chosen path had no slash at its end; one is added before it reaches the host, the edit
    // field and, on hiding, the store.
    EXPECT_EQ(exportFolder, "/media/usb/export/");
    auto* edit = Control<QLineEdit>("ed_exportdir");
    EXPECT_EQ(edit->text(), QStringLiteral("/media/usb/export/"));
    EXPECT_EQ(edit->toolTip(), edit->text());
    dlg->hide();
    EXPECT_EQ(LoadPreferences().ExportDir, "/media/usb/export/");
}

TEST_F(PrefDlgTest, TheTipsBoxFollowsThePreferenceAndUncheckingItTurnsTipsOffAtOnce) {
    Make();
    Ttips tips(host);
    host.tips = &tips;
    // Starts both boxes in the same state, because the host only passes on changes.
    tips.CheckTipOnStart()->setChecked(dlg->TipsOnStartChecked());
    Preferences stored;
    stored.ShowTips = false;
    SavePreferences(stored);
    dlg->LoadPreferences();
    EXPECT_FALSE(tips.CheckTipOnStart()->isChecked());  // the load's unchecking saves nothing
    // A click on the dialog's box travels through the host to the tips window.
    Control<QCheckBox>("checktipsdlg")->click();
    EXPECT_TRUE(tips.CheckTipOnStart()->isChecked());

    // While starting up, unchecking the tips box must not count as the user turning tips off.
    tips.SetStartingUp(true);
    tips.CheckTipOnStart()->click();
    EXPECT_FALSE(LoadPreferences().ShowTips);  // still the stored value: nothing was saved
    tips.SetStartingUp(false);
    tips.CheckTipOnStart()->click();  // checked again: nothing else happens
    Control<QCheckBox>("checktipsdlg")->setChecked(true);
    // This saves although the dialog was never shown, because the explicit LoadPreferences above
    // has filled the controls from the store.
    dlg->SavePreferences();
    EXPECT_TRUE(LoadPreferences().ShowTips);
    Preferences elsewhere = LoadPreferences();  // another window changed the store meanwhile
    elsewhere.CheckSysExt = false;
    SavePreferences(elsewhere);
    tips.CheckTipOnStart()->click();
    // Turning tips off writes that one setting into the current store. Saving all the dialog's
    // controls instead would bring back the old CheckSysExt.
    EXPECT_FALSE(Control<QCheckBox>("checktipsdlg")->isChecked());
    EXPECT_FALSE(LoadPreferences().ShowTips);
    EXPECT_FALSE(LoadPreferences().CheckSysExt);

    dlg.reset();  // a tips window that outlives the preferences no longer reaches them
    // With the pointer cleared, StartTipsTurnedOff finds no dialog and does nothing; the last
    // click below runs through exactly that path.
    host.dlg = nullptr;
    tips.CheckTipOnStart()->setChecked(true);
    tips.CheckTipOnStart()->click();
}

}  // namespace
}  // namespace tf

namespace tf {
namespace {

TEST_F(PrefDlgTest, AStoredExportFolderSurvivesShowAndHideByteForByte) {
    // Missing just now (a drive not plugged in), or named in bytes that are not UTF-8.
    for (const std::string& folder : {program.folder() + "unplugged/drive/", program.folder() + "Exp\xE9/"}) {
        SCOPED_TRACE(folder);
        // Makes sure the folder does not exist, so a check for presence could not save the value.
        std::filesystem::remove_all(folder);
        Preferences stored;
        stored.ExportDir = folder;
        SavePreferences(stored);
        Make();
        dlg->show();
        QApplication::processEvents();
        dlg->hide();
        // The byte E9 followed by a slash is not valid UTF-8, and decoding it to a QString and
        // back would replace it. The stored folder therefore has to survive without being rebuilt
        // from the text shown in the edit field.
        EXPECT_EQ(LoadPreferences().ExportDir, folder);
    }
}

}  // namespace
}  // namespace tf
