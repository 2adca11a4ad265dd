/*
 * Drives the dialog that moves or renames the marked files, through its real widgets but with
 * fakes for the rest of the program. A test puts files on disk and into the result tree, queues
 * the answers for message boxes, folder chooser and name input in the host, and then presses the
 * start button. The whole run happens inside that click, so answers must be queued and hooks set
 * beforehand. Afterwards the tests look at the disk, the tree marks, the boxes shown, the calls
 * the host recorded and the journal TF_Content.txt.
 */
#include "results/gui/tmove_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <filesystem>
#include <gtest/gtest.h>

#include "services/language.h"
#include "services/reghelp.h"
#include "services/restore_points.h"
#include "support/action_tree.h"
#include "support/fake_file_action_host.h"
#include "support/fixed_clock.h"
#include "support/scoped_home.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

class TmoveDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetActiveLanguage(LangGerman);
        // The sequence is reached through a function that returns a reference, so its value
        // outlives a single dialog. Resetting it keeps a test from depending on the ones that ran
        // before.
        RestorePointSequence() = 0;
        // The path ends in "/", because the tests append bare file names to it.
        dest = files.folder() + "dest/";
        fs::create_directories(dest);
    }
    void TearDown() override { SetActiveLanguage(LangGerman); }

    // Looks a child up by type and object name and gives null when either does not match. Most
    // callers dereference the result at once, so a renamed control crashes those tests instead of
    // failing an expectation.
    template <typename T>
    T* Control(const char* name) {
        return dlg.findChild<T*>(QString::fromLatin1(name));
    }
    // The click runs the connected handler before it returns, so the run is over when the next
    // line of a test is reached.
    void Start() { Control<QPushButton>("sspeedbutton2")->click(); }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& b : host.boxes.Boxes())
            texts.push_back(b.Text);
        return texts;
    }

    // The order of these members matters: host takes its folder from trashDir, files and dlg are
    // built on host, and destruction goes the other way round, so the dialog dies before the host
    // it uses.
    test::ScopedHome home;
    test::TempDir trashDir;
    test::FakeFileActionHost host{trashDir.folder()};
    test::ActionTree files{host.tree};
    Tmove_Dlg dlg{host};
    std::string dest;
    const std::string question = "Möchten Sie alle markierten Dateien in ein Verzeichnis umbewegen?\r\n\r\nAnderenfalls "
                                 "werden Sie für jede Datei einzeln gefragt. Wollen Sie diese\r\nDateien auch "
                                 "umbenennen, ist eine Einzelabfrage notwendig!";
};

TEST_F(TmoveDlgTest, ControlsAndTextsInBothLanguages) {
    for (const char* b : {"sspeedbutton2", "sSpeedButton3", "sSpeedButton1"})
        EXPECT_NE(Control<QPushButton>(b), nullptr) << b;
    for (const char* e : {"prefix", "cnt"})
        EXPECT_NE(Control<QLineEdit>(e), nullptr) << e;
    for (const char* c : {"Checkcontent", "checksr"})
        EXPECT_NE(Control<QCheckBox>(c), nullptr) << c;
    EXPECT_NE(Control<QWidget>("UpDown1"), nullptr);
    EXPECT_NE(Control<QProgressBar>("gauge"), nullptr);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Dateien umbewegen / umbenennen"));
    EXPECT_EQ(Control<QLabel>("Label3")->text(), QStringLiteral("Zählerstart (Vorgabe: 1):"));
    SetActiveLanguage(LangEnglish);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Renaming / Deleting files"));
    EXPECT_EQ(Control<QPushButton>("sspeedbutton2")->text(), QStringLiteral("Rename or move all selected files"));
    // One marked file is enough to show that the count label is filled when the dialog opens. The
    // text has no singular form, hence "1 files".
    files.Add("a/1", "1");
    QWidget results;
    results.resize(800, 600);
    results.show();
    dlg.Open(&results);
    EXPECT_EQ(Control<QLabel>("lbl_count")->text(), QStringLiteral("1 files selected!"));
}

TEST_F(TmoveDlgTest, MoveAllIntoOneFolderWithTheJournal) {
    test::FixedClock clock(QDateTime(QDate(2026, 12, 17), QTime(13, 45, 7)));
    const std::string a = files.Add("a/same.txt", "from a");
    const std::string b = files.Add("b/same.txt", "from b");
    // The last argument leaves this file unmarked, so it must stay where it is although it is in
    // the tree.
    const std::string kept = files.Add("c/kept.txt", "kept", false);
    dlg.show();
    Control<QCheckBox>("Checkcontent")->setChecked(true);
    host.folders.push_back(dest.substr(0, dest.size() - 1));  // the chooser gives no trailing "/"
    // The first Yes confirms the run, the second chooses one common folder. The closing box that
    // follows needs no scripted answer here.
    host.boxes.Script({mrYes, mrYes});
    Start();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Wollen Sie wirklich alle markierten Dateien umbenennen/umbewegen?",
                                                    question, "Alle Dateien verarbeitet . Fertig !"}));
    EXPECT_EQ(test::FileText(dest + "same.txt"), "from a");
    // Both sources are called same.txt. The first keeps its name; for the second the name is
    // taken, so it gets the prefix, the counter and an underscore in front: "TF_Rename_" + "1" +
    // "_" + "same.txt".
    EXPECT_EQ(test::FileText(dest + "TF_Rename_1_same.txt"), "from b");
    EXPECT_TRUE(files.Handled(a));
    EXPECT_TRUE(files.Handled(b));
    EXPECT_TRUE(fs::exists(kept));
    // The journal starts with a line stamped by the fixed clock, then an empty line, then one
    // "source -> target" line per file in the order moved. Lines end in CR LF, and the target is
    // the name really given, including the prefix.
    EXPECT_EQ(test::FileText(dest + "TF_Content.txt"), "Created by Tandriflex - Date: 17.12.2026 13:45:07\r\n\r\n" + a +
                                                           " -> " + dest + "same.txt\r\n" + b + " -> " + dest +
                                                           "TF_Rename_1_same.txt\r\n");
    EXPECT_EQ(Control<QProgressBar>("gauge")->value(), 100);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"summary 27820"}));
}

TEST_F(TmoveDlgTest, ARunStoppedPartWayStillWritesTheJournalOfWhatMoved) {
    host.confirm = false;
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i)
        paths.push_back(files.Add("f" + std::to_string(i) + "/x" + std::to_string(i), "data"));
    // The hook fires just before the second file is examined, which puts Esc in the middle of the
    // run without a second thread. sendEvent delivers the key at once, so the stop request is
    // already there while that file is being handled. The file in hand is still finished; the stop
    // takes effect before the third.
    host.files.Before(test::FakeFileLayer::Op::LinkStat, paths[1], [&](const std::string&, const std::string&) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&dlg, &esc);
    });
    dlg.show();
    Control<QCheckBox>("Checkcontent")->setChecked(true);
    host.folders.push_back(dest);
    host.boxes.Script({mrYes});
    Start();
    EXPECT_EQ(dlg.LastReport().End, RunEnd::Stopped);
    EXPECT_TRUE(fs::exists(paths[2]));
    const std::string journal = test::FileText(dest + "TF_Content.txt");
    EXPECT_NE(journal.find(paths[0] + " -> " + dest + "x0\r\n"), std::string::npos) << journal;
    EXPECT_NE(journal.find(paths[1] + " -> " + dest + "x1\r\n"), std::string::npos) << journal;
    // A file that was not reached must not show up in the journal, or the journal would claim a
    // move that never happened.
    EXPECT_EQ(journal.find(paths[2]), std::string::npos);
}

TEST_F(TmoveDlgTest, CancelAtTheQuestionEndsTheRestorePointAndTouchesNothing) {
    host.restore.available = true;
    const std::string a = files.Add("a/1", "1");
    // Yes starts the run and opens the restore point, then Cancel at the second question leaves
    // it. The restore point must still be closed, which is why two requests are expected and the
    // second is the end event.
    host.boxes.Script({mrYes, mrCancel});
    Start();
    EXPECT_EQ(host.boxes.Boxes().size(), 2u);  // no closing box
    ASSERT_EQ(host.restore.requests.size(), 2u);
    EXPECT_EQ(host.restore.requests[1].EventType, RestoreEventEnd);
    EXPECT_TRUE(fs::exists(a));
    EXPECT_TRUE(host.tree.IsMarked(files.RefOf(a)));

    // Cancel in the folder chooser moves nothing, and the run still ends with its closing box.
    host.confirm = false;
    // With confirm switched off a single Yes leads straight to the folder chooser. No folder is
    // queued in the host, and that stands for Cancel there.
    host.boxes.Script({mrYes});
    Start();
    EXPECT_EQ(BoxTexts().back(), "Alle Dateien verarbeitet . Fertig !");
    EXPECT_TRUE(fs::exists(a));
    EXPECT_FALSE(dlg.Running());
}

TEST_F(TmoveDlgTest, RenameOneByOneSkipsCancelAndNeverReplaces) {
    host.confirm = false;
    const std::string cancelled = files.Add("a/1.txt", "one");
    const std::string empty = files.Add("b/2.txt", "two");
    const std::string renamed = files.Add("c/3.txt", "three");
    const std::string clash = files.Add("d/4.txt", "four");
    const std::string other = files.Add("d/other.txt", "other", false);
    // One answer per file, used in the order the files were added: cancelled, blank, a free name,
    // and a name that already exists in the same folder. Just the third leads to a rename.
    host.inputs = {std::nullopt, std::string("  "), std::string("new.txt"), std::string("other.txt")};
    // No at the question selects the mode that asks for each file by itself.
    host.boxes.Script({mrNo});
    Start();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"input " + cancelled, "input " + empty, "input " + renamed,
                                                    "input " + clash, "summary 27820"}));
    EXPECT_EQ(test::FileText(cancelled), "one");
    EXPECT_EQ(test::FileText(empty), "two");
    EXPECT_EQ(test::FileText(files.folder() + "c/new.txt"), "three");
    EXPECT_EQ(test::FileText(clash), "four");
    EXPECT_EQ(test::FileText(other), "other");
    EXPECT_FALSE(files.Handled(cancelled));
    EXPECT_FALSE(files.Handled(empty));
    EXPECT_TRUE(files.Handled(renamed));
    EXPECT_FALSE(files.Handled(clash));
    const auto texts = BoxTexts();
    // Four boxes: the question, the complaint about the blank name, the failed rename and the
    // closing summary. The cancelled input brings no box of its own.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1], "Es wurde kein neuer Dateiname für " + empty + " angegeben !");
    // rfind with position 0 can match only at the start, so this checks the beginning of the text
    // and leaves the rest of the message open.
    EXPECT_EQ(texts[2].rfind("Die Datei " + clash + " konnte nicht umbenannt werden !", 0), 0u) << texts[2];
    EXPECT_NE(texts[3].find("1 von 4 Dateien verarbeitet."), std::string::npos) << texts[3];
    EXPECT_NE(texts[3].find(clash), std::string::npos);
}

TEST_F(TmoveDlgTest, SettingsComeAndGoWithTheDialogAndABadCounterCountsAsOne) {
    // The settings are written before the dialog is shown, because showing it is what brings them
    // into the fields.
    WriteRegString(RegRoot::CurrentUser, ProgramKey, "CounterForMove", "abc");
    WriteRegString(RegRoot::CurrentUser, ProgramKey, "PrefixForMove", "Copy_");
    dlg.show();
    EXPECT_EQ(Control<QLineEdit>("cnt")->text(), QStringLiteral("abc"));
    EXPECT_EQ(Control<QLineEdit>("prefix")->text(), QStringLiteral("Copy_"));
    EXPECT_TRUE(Control<QCheckBox>("checksr")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("Checkcontent")->isChecked());
    EXPECT_EQ(dlg.UpDownPosition(), 1);

    // A move with the bad counter text starts at 1.
    host.confirm = false;
    // A file of the same name in the target forces the prefix and counter into use. Otherwise
    // x.txt would keep its name and the counter value would not be visible.
    files.dir().write("dest/x.txt", "was there");
    const std::string x = files.Add("a/x.txt", "moved");
    host.folders.push_back(dest);
    host.boxes.Script({mrYes});
    Start();
    EXPECT_EQ(test::FileText(dest + "Copy_1_x.txt"), "moved");
    EXPECT_FALSE(fs::exists(dest + "TF_Content.txt"));  // no journal asked for

    // The text "abc" counts as position 1, so one step up writes 2 into the field.
    dlg.findChild<QToolButton*>(QStringLiteral("UpDown1Up"))->click();
    EXPECT_EQ(Control<QLineEdit>("cnt")->text(), QStringLiteral("2"));
    Control<QCheckBox>("Checkcontent")->setChecked(true);
    // Hiding the dialog stores the settings, so they are read back only after this.
    dlg.hide();
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, ProgramKey, "CounterForMove", ""), "2");
    EXPECT_TRUE(ReadRegBool(RegRoot::CurrentUser, ProgramKey, "ContentForMove", false));
}

TEST_F(TmoveDlgTest, AJournalThatCannotBeWrittenIsReportedAndTheMovesStand) {
    host.confirm = false;
    // A folder under the journal's name makes writing the file fail whatever rights the test runs
    // with.
    fs::create_directory(dest + "TF_Content.txt");
    const std::string a = files.Add("a/1.txt", "1");
    dlg.show();
    Control<QCheckBox>("Checkcontent")->setChecked(true);
    host.folders.push_back(dest);
    host.boxes.Script({mrYes});
    Start();
    EXPECT_EQ(test::FileText(dest + "1.txt"), "1");
    EXPECT_TRUE(files.Handled(a));
    // The question and a warning are the two boxes; the warning about the journal is where the run
    // ends for the user, while the moved file stays moved and is marked as handled.
    ASSERT_EQ(host.boxes.Boxes().size(), 2u);
    EXPECT_EQ(host.boxes.Boxes()[1].Kind, MsgKind::Warning);
    EXPECT_NE(BoxTexts()[1].find("Das Protokoll TF_Content.txt konnte nicht geschrieben werden:"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(dest + "TF_Content.txt"));
}

}  // namespace
}  // namespace tf
