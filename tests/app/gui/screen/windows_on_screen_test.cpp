/*
 * Opens the program's windows on the current Qt screen, in German and in English, and checks that
 * they lie inside the available area, have a fixed size and, where the table asks for it, are
 * centred over another window or the screen. A table of cases drives the main test: a row opens
 * its window through the program, and the rows share one program object, so later ones build on
 * what earlier ones left. Settle lets the event loop run before geometry is read. A second test
 * walks through the pages and takes pictures when TF_SCREENSHOTS names a folder.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <functional>

#include "services/program_folders.h"
#include "app/gui/program_block.h"
#include "app/gui/tjobform.h"
#include "services/inis.h"
#include "services/language.h"
#include "support/fake_message_service.h"
#include "support/program_fakes.h"
#include "support/scoped_home.h"
#include "support/test_env.h"

namespace tf {
namespace {

// Runs the event loop for at least ms milliseconds, because showing and placing a window is
// finished through events. Geometry read right after a show could still be that of an unplaced
// window.
void Settle(int ms = 60) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// With TF_SCREENSHOTS set to a folder, the whole screen as it stands goes there as Name.png.
void Screenshot(const QString& name) {
    const QString folder = qEnvironmentVariable("TF_SCREENSHOTS");
    // An unset variable reads as an empty string, so a normal run leaves here and spends no time
    // on the wait below.
    if (folder.isEmpty())
        return;
    Settle(150);
    QDir().mkpath(folder);
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// One row of the window table. open runs when the row's turn comes, not when the table is built,
// and over is asked after open, so both meet the program as the rows before left it.
struct WindowCase {
    const char* name;
    // Opens the window the way the program does and gives it.
    std::function<QWidget*(ProgramBlock&)> open;
    // The client size the window keeps; empty: whatever its content needs, but fixed.
    QSize size;
    // The window it is centred over; null: the screen.
    std::function<QWidget*(ProgramBlock&)> over;
    // False leaves out the position check; the window must still be inside the screen and of fixed
    // size.
    bool centred = true;
};

class WindowsOnScreen : public ::testing::TestWithParam<int>, protected test::ProgramFakes {
protected:
    void SetUp() override {
        SetProgramFolder(test::ProgramDir());
        messages.InstallAsApp();
        tree.write("a/x.txt", "twins");
        tree.write("b/y.txt", "twins");
        // The stored language is a choice of 0 or 1, with 0 for German, so the parameter is mapped
        // first. It is stored before a test builds its program, which then finds it at the start.
        SaveLanguage(GetParam() == LangGerman ? 0 : 1);
        // The tip of the day at start would wait for a click under a real screen.
        Preferences prefs = LoadPreferences();
        prefs.ShowTips = false;
        SavePreferences(prefs);
    }
    // The active language outlives the test, so the English run puts German back for whatever
    // follows in the same process.
    void TearDown() override { SetActiveLanguage(LangGerman); }

    test::ScopedHome home;
    test::TempDir tree;
    test::FakeMessageService messages;
};

QString Lang(int language) { return language == LangGerman ? QStringLiteral("de") : QStringLiteral("en"); }

// Each window opens fully on the screen, in the size it keeps, where the program puts it.
TEST_P(WindowsOnScreen, EveryWindowOpensInsideTheScreenInItsSize) {
    ProgramBlock program(CommandLine{}, powerOff, power, screenSaver, trash);
    program.Show();
    Settle(200);
    ASSERT_EQ(ActiveLanguage(), GetParam());
    const auto mainWindow = [](ProgramBlock& p) -> QWidget* { return &p.MainWindow(); };
    // The order of the rows matters. The results row shows the window that delete, move and
    // archive are centred over, and move, archive and references first hide the dialog of the row
    // before.
    const WindowCase cases[] = {
        {"main", mainWindow, {664, 413}, nullptr, false},
        {"job",
         [](ProgramBlock& p) -> QWidget* {
             p.ShowJobWindow();
             return &p.JobWindow();
         },
         {744, 539}, mainWindow},
        {"preferences",
         [](ProgramBlock& p) -> QWidget* {
             p.ShowPreferences();
             return &p.Preferences();
         },
         {592, 365}, mainWindow},
        {"tips",
         [](ProgramBlock& p) -> QWidget* {
             // Modal: looked at from inside its own loop, then closed.
             QWidget* tips = &p.TipsWindow();
             // ShowTips comes back after the tips are closed, so both timers are set before the
             // call. The frame is kept in the property "seen" after 100 ms, while the window is
             // still open, and the close follows at 400 ms.
             QTimer::singleShot(100, tips, [tips] { tips->setProperty("seen", tips->frameGeometry()); });
             QTimer::singleShot(400, tips, [tips] { tips->close(); });
             p.ShowTips();
             return tips;
         },
         {410, 214}, [](ProgramBlock& p) -> QWidget* { return &p.Preferences(); }},
        {"export",
         [](ProgramBlock& p) -> QWidget* {
             p.ShowExportDialog();
             return &p.ExportWindow();
         },
         {}, [](ProgramBlock& p) -> QWidget* { return &p.Preferences(); }},
        {"results",
         [this](ProgramBlock& p) -> QWidget* {
             TJobForm& job = p.JobWindow();
             // The tree holds two files with the same content, so the search has a group to show.
             job.Job().Modify([&](JobSettings& j) { j.lb_paths = {tree.folder()}; });
             p.RunSearch(job.Settings());
             return &p.ResultWindow();
         },
         {735, 527}, nullptr},
        {"delete",
         [](ProgramBlock& p) -> QWidget* {
             p.OpenDeleteDialog();
             return &p.DeleteWindow();
         },
         {}, [](ProgramBlock& p) -> QWidget* { return &p.ResultWindow(); }},
        {"move",
         [](ProgramBlock& p) -> QWidget* {
             p.DeleteWindow().hide();
             p.OpenMoveDialog();
             return &p.MoveWindow();
         },
         {}, [](ProgramBlock& p) -> QWidget* { return &p.ResultWindow(); }},
        {"archive",
         [](ProgramBlock& p) -> QWidget* {
             p.MoveWindow().hide();
             p.OpenArchiveDialog();
             return &p.ArchiveWindow();
         },
         {}, [](ProgramBlock& p) -> QWidget* { return &p.ResultWindow(); }},
        {"references",
         [](ProgramBlock& p) -> QWidget* {
             p.ArchiveWindow().hide();
             p.OpenReferenceFolders();
             return &p.ReferenceWindow();
         },
         {}, nullptr, false},
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* window = c.open(program);
        Settle();
        const bool modal = window->property("seen").isValid();
        const QRect frame = modal ? window->property("seen").toRect() : window->frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width()
                                            << "x" << frame.height();
        // The client: a menu bar is not part of it.
        const auto* mainWindow = qobject_cast<QMainWindow*>(window);
        // The export, delete, move, archive and references rows give no size and skip this
        // comparison; the check that their size is fixed still applies.
        if (!c.size.isEmpty()) {
            EXPECT_EQ(mainWindow ? mainWindow->centralWidget()->size() : window->size(), c.size);
        }
        EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "the size is fixed";
        if (c.centred) {
            // Within the frame's border: the frame is known only once the window is shown.
            // Centred, then moved in as far as it must to be fully on the screen.
            const QRect around = c.over ? c.over(program)->frameGeometry() : screen;
            QRect wanted = frame;
            wanted.moveCenter(around.center());
            // QRect::right() is left + width - 1, hence the + 1. On a screen 1280 wide that starts
            // at 0, a frame 744 wide may begin anywhere from 0 to 1279 + 1 - 744 = 536.
            wanted.moveLeft(std::clamp(wanted.left(), screen.left(), screen.right() + 1 - wanted.width()));
            wanted.moveTop(std::clamp(wanted.top(), screen.top(), screen.bottom() + 1 - wanted.height()));
            const QPoint offset = frame.topLeft() - wanted.topLeft();
            EXPECT_LE(std::abs(offset.x()), 3) << "centred";
            EXPECT_LE(std::abs(offset.y()), 3) << "centred";
        }
        // The tips are closed by now, so a picture would show the screen without them.
        if (!modal)
            Screenshot(QString::fromLatin1(c.name) + QLatin1Char('_') + Lang(GetParam()));
    }
}

// Under a real screen, every page of the windows with pages, for a look at clipped captions.
TEST_P(WindowsOnScreen, EveryPageCanBeLookedAt) {
    if (qEnvironmentVariable("TF_SCREENSHOTS").isEmpty())
        GTEST_SKIP() << "only with TF_SCREENSHOTS";
    ProgramBlock program(CommandLine{}, powerOff, power, screenSaver, trash);
    program.Show();
    Settle(200);
    const QString lang = Lang(GetParam());
    program.ShowJobWindow();
    int n = 0;
    // n counts along this list, so in German BuPath gives job_page0_de and BuOptions job_page5_de.
    for (const char* page : {"BuPath", "BuFiles", "BuExcludes", "BuCalc", "BuExports", "BuOptions"}) {
        program.JobWindow().findChild<QAbstractButton*>(QString::fromLatin1(page))->click();
        Screenshot(QStringLiteral("job_page%1_%2").arg(n++).arg(lang));
    }
    auto* tabs = program.Preferences().findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    program.JobWindow().hide();
    program.ShowPreferences();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        Screenshot(QStringLiteral("preferences_tab%1_%2").arg(i).arg(lang));
    }
    program.Preferences().hide();
    QWidget* tips = &program.TipsWindow();
    // Queued before ShowTips, which blocks until the tips close. The close comes after the
    // picture, or there would be nothing left to grab.
    QTimer::singleShot(100, tips, [tips, lang] {
        Screenshot(QStringLiteral("tips_") + lang);
        tips->close();
    });
    program.ShowTips();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, WindowsOnScreen, ::testing::Values(int{LangGerman}, int{LangEnglish}),
                         [](const auto& info) { return info.param == LangGerman ? "German" : "English"; });

}  // namespace
}  // namespace tf
