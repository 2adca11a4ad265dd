/*
 * Drives the main window through Qt's event loop: start-up and closing, unattended runs set off by
 * command line options, keys and links, and the window's place on the screen. Tests of whole runs
 * build a ProgramBlock on faked power, screen saver and trash services, pump events until a state
 * is reached, and then read the step log, the export folder, the recorded message boxes or the
 * stored settings. Tests of keys and placement give the window a KeyHost instead, which counts the
 * calls that reach it. The step log and the language texts are global, so the fixture resets them
 * before each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTextBrowser>
#include <QPushButton>
#include <algorithm>
#include <filesystem>

#include "services/program_folders.h"
#include "app/gui/program_block.h"
#include "app/gui/thauptform.h"
#include "results/export/export_dialog_texts.h"
#include "results/gui/tres_dlg.h"
#include "services/language.h"
#include "services/inis.h"
#include "services/reghelp.h"
#include "services/steplog.h"
#include "support/fake_message_service.h"
#include "support/program_fakes.h"
#include "support/scoped_home.h"
#include "support/test_env.h"

namespace tf {
namespace {

// Index of the first step-log line of unit "main" with this step, or npos.
size_t StepAt(const std::string& log, int step) {
    // The number is padded to five places between its brackets, so a search for step 1 cannot hit
    // step 112 or 114.
    char key[64];
    std::snprintf(key, sizeof key, "[      main] , [%5d]", step);
    return log.find(key);
}

// Events run only while this loop pumps them, so a test that merely slept would never see the
// program advance. The condition is asked once more at the end, so one that came true in the last
// slice still counts; false means the time ran out.
bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Every test gets its own fixture object, so the fakes inherited here hold nothing but that test's
// calls.
class MainWindowTest : public ::testing::Test, protected test::ProgramFakes {
protected:
    // All of this has to be done before a test builds its ProgramBlock. The home folder is a
    // member and so already exists by now.
    void SetUp() override {
        SetProgramFolder(test::ProgramDir());
        messages.InstallAsApp();
        StepLog() = StepLogState{};
        LanguageFile().clear();
    }
    // The log state outlives the fixture and would otherwise carry over into the next test.
    void TearDown() override { StepLog() = StepLogState{}; }

    test::ScopedHome home;
    test::FakeMessageService messages;
};

TEST_F(MainWindowTest, StartUpRunsInOrderAndCloseSavesOnce) {
    ProgramBlock program(CommandLine{}, powerOff, power, screenSaver, trash);
    THauptform& window = program.MainWindow();
    window.show();
    // The log file is read further down, so the test first waits until logging is switched on.
    ASSERT_TRUE(WaitFor([&] { return StepLog().StepLogOn; }));
    // The first run: export folder below the documents, created; the step log lives there.
    EXPECT_EQ(program.ExportFolder(), home.documents() + "/Tandriflex/Export/");
    EXPECT_EQ(JobFolder(), home.documents() + "/Tandriflex/jobs/");
    const std::string log = test::FileText(program.ExportFolder() + "_Steplog.log");
    const int order[] = {43, 48, 112, 113, 114, 68, 76, 1, 9, 13, 82};
    size_t last = 0;
    for (int step : order) {
        SCOPED_TRACE(step);
        const size_t at = StepAt(log, step);
        ASSERT_NE(at, std::string::npos);
        // Each step's first entry must not come before that of the step listed ahead of it. The
        // comparison allows equality because last starts at 0, where the very first entry may lie.
        EXPECT_GE(at, last);
        last = at;
    }
    // SetUp emptied the language texts, so anything in them now was loaded by the start-up.
    EXPECT_FALSE(LanguageFile().empty());
    EXPECT_TRUE(messages.Boxes().empty());  // no version notice on a first run

    window.close();
    window.close();  // asked twice, done once
    EXPECT_TRUE(window.CloseSequenceDone());
    const std::string closing = test::FileText(program.ExportFolder() + "_Steplog.log");
    // Searching from the front and from the back ends at the same place unless the message was
    // written twice.
    EXPECT_EQ(closing.find("Program successfully closed"), closing.rfind("Program successfully closed"));
    // The -1 is the fallback for a value that was not stored. The window still knows its position
    // after closing, so the two can be compared.
    EXPECT_EQ(ReadRegInteger(RegRoot::CurrentUser, ProgramKey, "Top", -1), window.y());
    EXPECT_EQ(ReadRegInteger(RegRoot::CurrentUser, ProgramKey, "Left", -1), window.x());
    EXPECT_FALSE(ReadRegString(RegRoot::CurrentUser, ProgramKey, "Version", "").empty());
}

TEST_F(MainWindowTest, UnattendedRunFindsTheGroupsAndCloses) {
    test::TempDir tree;
    tree.write("a/x.txt", "twins");
    tree.write("b/y.txt", "twins");
    tree.write("b/single", "alone");
    CommandLine line;
    line.JobOrFolder = tree.folder();
    // With these two options the run needs no input: the search starts by itself and the window
    // closes when it is over.
    line.OptAutoStart = line.OptAutoEnd = true;
    ProgramBlock program(line, powerOff, power, screenSaver, trash);
    program.Show();
    // Closing is the last thing an unattended run does, so waiting for it covers the search as
    // well. The block still exists afterwards, and its result can be read.
    ASSERT_TRUE(WaitFor([&] { return program.MainWindow().CloseSequenceDone(); }));
    ASSERT_TRUE(program.LastResult());
    ASSERT_EQ(program.LastResult()->Groups.size(), 1u);
    EXPECT_EQ(program.LastResult()->Groups[0].Files.size(), 2u);
    // The result window holds the group with its two files.
    EXPECT_EQ(program.ResultWindow().Tree().GroupCount(), 1);
    // The group's own node counts too: one group and two files make 3.
    EXPECT_EQ(program.ResultWindow().Tree().NodeCount(), 3);
    // Ending the program on its own must not switch the computer off.
    EXPECT_TRUE(powerOff.calls.empty());
}

TEST_F(MainWindowTest, UnattendedRunWithAutomaticExportLeavesTheExportFiles) {
    test::TempDir tree;
    // The ampersand is a special character in HTML and XML, so this name puts the exports'
    // handling of it to work.
    tree.write("a/x & y.txt", "twins");
    tree.write("b/y.txt", "twins");
    CommandLine line;
    line.JobOrFolder = tree.folder();
    line.OptAutoStart = line.OptAutoExport = line.OptAutoEnd = true;
    ProgramBlock program(line, powerOff, power, screenSaver, trash);
    program.Show();
    ASSERT_TRUE(WaitFor([&] { return program.MainWindow().CloseSequenceDone(); }));
    // Dated names are the default; every format but the Word document is chosen by default.
    std::vector<std::string> extensions;
    for (const auto& e : std::filesystem::directory_iterator(program.ExportFolder()))
        extensions.push_back(e.path().extension().string());
    // A directory is listed in no fixed order, so the extensions are sorted first. Comparing the
    // whole list also shows that each occurs once; .log belongs to _Steplog.log, which lies in the
    // same folder.
    std::sort(extensions.begin(), extensions.end());
    EXPECT_EQ(extensions, (std::vector<std::string>{".csv", ".dtd", ".html", ".log", ".rtf", ".uni", ".xls", ".xml"}));
    // No export failed.
    const std::vector<std::string> failures = {LangText("ID2017"), "XML-Export Error Code:",
                                               ExportDialogTexts().GetText("IDS_12", LangGerman),
                                               ExportDialogTexts().GetText("IDS_12", LangEnglish)};
    // The failure texts include both the German and the English wording, so the check does not
    // hang on the language in use.
    for (const auto& b : messages.Boxes())
        for (const auto& failure : failures)
            EXPECT_EQ(b.Text.find(failure), std::string::npos) << b.Text;
}

TEST_F(MainWindowTest, UnattendedRunThatFindsNothingAnswersItsBoxAndCloses) {
    test::TempDir tree;
    tree.write("only/one", "alone");
    CommandLine line;
    line.JobOrFolder = tree.folder();
    // OptAutoEnd is left out on purpose: the shutdown option alone must bring the program to its
    // close.
    line.OptAutoStart = line.OptAutoShutdown = true;
    ProgramBlock program(line, powerOff, power, screenSaver, trash);
    program.Show();
    ASSERT_TRUE(WaitFor([&] { return program.MainWindow().CloseSequenceDone(); }));
    // A search without duplicates leaves no result object at all, not one with an empty group
    // list.
    EXPECT_FALSE(program.LastResult());
    ASSERT_FALSE(messages.Boxes().empty());
    // It has to be the last box, so nothing asked a further question after it.
    EXPECT_EQ(messages.Boxes().back().Text, LangText("ID5034"));
    // The short report in place of the exports.
    bool report = false;
    // rfind with position 0 matches at the start of the name alone; whatever follows the prefix is
    // left open.
    for (const auto& e : std::filesystem::directory_iterator(program.ExportFolder()))
        report = report || e.path().filename().string().rfind("Nothing found on ", 0) == 0;
    EXPECT_TRUE(report);
    // Powered off through the interface, never for real.
    ASSERT_FALSE(powerOff.calls.empty());
    EXPECT_TRUE(powerOff.calls.back().request);
}

TEST_F(MainWindowTest, ButtonsFollowTheBusyState) {
    ProgramBlock program(CommandLine{}, powerOff, power, screenSaver, trash);
    THauptform& window = program.MainWindow();
    auto* load = window.findChild<QPushButton*>(QStringLiteral("buload"));
    ASSERT_NE(load, nullptr);
    window.SetButtonsBusy(true);
    EXPECT_FALSE(load->isEnabled());
    // No search was started here: SearchRunning follows the busy state that was set by hand.
    EXPECT_TRUE(window.SearchRunning());
    window.SetButtonsBusy(false);
    EXPECT_TRUE(load->isEnabled());
}

}  // namespace
}  // namespace tf

namespace tf {
namespace {

// Only the calls the keys make; the rest is never reached.
class KeyHost final : public MainWindowHost {
public:
    // The pending stop request: Abort sets it, and a test clears it by hand.
    bool flag = false;
    int stops = 0;
    int results = 0;
    int preferences = 0;
    void StartUp() override {}
    void Activated() override {}
    bool CloseQuery() override { return true; }
    // Returns true just for a request that is new. While the flag is set, further ones are refused
    // and not counted, so stops is the number of accepted requests.
    bool Abort() override {
        if (flag)
            return false;
        flag = true;
        ++stops;
        return true;
    }
    void ShowJobWindow() override {}
    void JobLoadCommand() override {}
    void JobNewCommand() override {}
    void ShowResults() override { ++results; }
    void LoadSavedResult() override {}
    void ShowPreferences() override { ++preferences; }
    void ShowHelpTopic(int) override {}
    void OpenFaq() override {}
    bool StartUpdater() override { return false; }
    std::string ExportFolder() override { return {}; }
};

TEST_F(MainWindowTest, EscStopsAgainOnceTheFlagWasCleared) {
    KeyHost host;
    THauptform window(host);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the counters can be checked straight away
    // without pumping events.
    QApplication::sendEvent(&window, &esc);
    QApplication::sendEvent(&window, &esc);  // already asked: nothing more
    EXPECT_EQ(host.stops, 1);
    host.flag = false;  // a grouping step or a new run cleared it
    QApplication::sendEvent(&window, &esc);
    // The window has to ask the host on every Esc. Had it remembered the first stop by itself, the
    // count would still be 1 here.
    EXPECT_EQ(host.stops, 2);
    EXPECT_EQ(window.ReportLines().size(), 2u);  // one ID5008 line per stop
}

// Esc with nothing running said so once and wiped the welcome text; Alt+R did nothing before a
// search had enabled the results button; a link stayed usable while a search ran.
TEST_F(MainWindowTest, KeysAndLinksDoWhatTheMainWindowPromises) {
    KeyHost host;
    THauptform window(host);
    window.show();
    auto* memo = window.findChild<QTextBrowser*>(QStringLiteral("statmemo"));
    const QString welcome = memo->toPlainText();
    ASSERT_FALSE(welcome.isEmpty());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &esc);
    QApplication::sendEvent(&window, &esc);
    // The host refuses the second Esc because its flag is still set, so just the first one adds a
    // line.
    EXPECT_EQ(window.ReportLines().size(), 1u);
    // The report goes below the welcome text: the old text is still the beginning, and the whole
    // has grown.
    EXPECT_TRUE(memo->toPlainText().startsWith(welcome));
    EXPECT_GT(memo->toPlainText().size(), welcome.size());

    QKeyEvent altR(QEvent::KeyPress, Qt::Key_R, Qt::AltModifier);
    QApplication::sendEvent(&window, &altR);
    // No search has run in this window, yet the key reaches the host.
    EXPECT_EQ(host.results, 1);

    // The help image pops its menu up; a busy window's links take no click.
    auto* image = window.findChild<QLabel*>(QStringLiteral("Image1"));
    // The menu opens when the button is released; no press event is sent before it.
    QMouseEvent press(QEvent::MouseButtonRelease, QPointF(2, 2), image->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(image, &press);
    EXPECT_TRUE(window.findChild<QMenu*>(QStringLiteral("PopupHelp"))->isVisible());
    window.findChild<QMenu*>(QStringLiteral("PopupHelp"))->hide();
    auto* settings = window.findChild<QLabel*>(QStringLiteral("lbl_settings"));
    window.SetButtonsBusy(true);
    EXPECT_FALSE(settings->isEnabled());
    EXPECT_FALSE(window.findChild<QLabel*>(QStringLiteral("HyperLabel1"))->isEnabled());
    QKeyEvent altS(QEvent::KeyPress, Qt::Key_S, Qt::AltModifier);
    QApplication::sendEvent(&window, &altS);
    // Alt+S is held back along with the disabled link, so the host has heard nothing yet.
    EXPECT_EQ(host.preferences, 0);
    window.SetButtonsBusy(false);
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), settings->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(settings, &click);
    // The same link works once the window is free again, which shows that the busy state was what
    // held the key back.
    EXPECT_EQ(host.preferences, 1);
}

// Stored positions at the limits of a 32-bit value overflowed the placement; one off every screen
// left the window where nobody could reach it.
TEST_F(MainWindowTest, AStoredPositionIsKeptOnTheScreen) {
    // The available area leaves out space the system keeps for itself, such as a task bar.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The last row is the first line under the screen, because QRect's bottom() still belongs to
    // the rectangle: with top 0 and height 1080 it is 1079, and the row stores 1080.
    const struct Case {
        const char* name;
        int32_t left, top;
        bool asStored;  // else the default place (10, 10)
    } cases[] = {
        {"on the screen", 40, 30, true},
        {"largest value", 0x7fffffff, 0x7fffffff, false},
        {"smallest value", static_cast<int32_t>(0x80000000), static_cast<int32_t>(0x80000000), false},
        {"left of the screen", -5000, 20, false},
        {"below the screen", 20, screen.bottom() + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // WindowPos takes the top first, while Case lists left first. The position is saved before
        // the window is built because KeyHost's StartUp does nothing, so the window has to pick it
        // up by itself.
        SaveWindowPos(WindowPos{c.top, c.left});
        KeyHost host;
        THauptform window(host);
        window.show();
        const QRect frame = window.frameGeometry();
        // The frame includes the title bar and borders, so its corner is what the user must be
        // able to reach.
        EXPECT_TRUE(screen.contains(frame.topLeft())) << frame.x() << "," << frame.y();
        if (c.asStored)
            EXPECT_EQ(window.pos(), QPoint(c.left, c.top));
        else
            EXPECT_EQ(window.pos(), QPoint(10, 10));
    }
    // A window near the edge moves in so that it fits.
    SaveWindowPos(WindowPos{screen.bottom() - 50, screen.right() - 50});
    KeyHost host;
    THauptform window(host);
    window.show();
    // The stored corner lies 50 pixels from the right and bottom edges, and here the whole frame
    // has to fit, not just its corner. This needs a screen at least as large as the window.
    EXPECT_TRUE(screen.contains(window.frameGeometry())) << window.x() << "," << window.y();
}

}  // namespace
}  // namespace tf
