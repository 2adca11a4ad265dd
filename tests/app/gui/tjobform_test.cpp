/*
 * Drives a job window against fakes and checks that its controls and its job settings follow each
 * other. The tests act through clicks, edits and direct calls, then compare Settings() with what
 * the widgets show, with the boxes the message fake recorded and with the calls the host fake
 * recorded. SetUp sets language and folders before it builds a form through NewForm, which
 * connects the form to the shared fakes; tests that need a clean form for a case make another one.
 * Because the fakes keep their records across forms, such cases note a count first or clear the
 * record.
 */
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "services/program_folders.h"
#include "app/gui/tjobform.h"
#include "app/gui/tjobform_texts.h"
#include "app/job/job_file.h"
#include "services/atomic_file.h"
#include "services/inifile.h"
#include "services/language.h"
#include "services/reghelp.h"
#include "support/fake_job_form_host.h"
#include "support/fake_message_service.h"
#include "support/scoped_home.h"
#include "support/test_env.h"

namespace tf {
namespace {

using J = JobSettings;

QString Q(const std::string& s) { return QString::fromStdString(s); }

class JobFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // File and language are set before the form is built, since the form takes its captions
        // and placeholder texts from the active language.
        LanguageFile() = test::SourceDir() + "/data/lang/english.lng";
        SetActiveLanguage(LangEnglish);
        SetProgramFolder(test::ProgramDir());
        SetJobFolder(dir.folder());
        // The one-time hint is the subject of one test only.
        WriteRegBool(RegRoot::CurrentUser, ProgramKey, "VorthaneHint", false);
        form = NewForm();
    }
    void TearDown() override {
        // The form goes first, while the folders it worked with are still set.
        form.reset();
        SetProgramFolder({});
        SetJobFolder({});
    }

    // Host, boxes and dialogs stay with the fixture, and the form gets just a reference or a
    // pointer to them. Several forms in one test therefore add to the same records.
    std::unique_ptr<TJobForm> NewForm() {
        auto f = std::make_unique<TJobForm>(host);
        f->SetMessageService(&boxes);
        f->SetDialogs(&dialogs);
        return f;
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& b : boxes.Boxes())
            texts.push_back(b.Text);
        return texts;
    }

    // A job file on disk, written by the engine.
    std::string WriteJob(const std::function<void(J&)>& change, const std::string& name = "job.tfjb") {
        J job;
        job.SetDescription("Photos");
        job.Ed_filename = dir.folder() + name;
        // Runs after the default description and file name are set, so a test can replace them.
        // The path given back is read afterwards and follows such a change.
        change(job);
        EXPECT_EQ(WriteJobFile(job).Status, JobSaveStatus::Saved);
        return job.Ed_filename;
    }

    std::vector<QString> Entries(const QListWidget* list) const {
        std::vector<QString> out;
        for (int i = 0; i < list->count(); ++i)
            out.push_back(list->item(i)->text());
        return out;
    }

    // Members are destroyed in reverse order, so the form declared last goes before the host,
    // boxes and dialogs it refers to. Keep it below them.
    test::TempDir dir;
    test::FakeJobFormHost host;
    test::FakeMessageService boxes;
    test::FakeJobDialogs dialogs;
    std::unique_ptr<TJobForm> form;
};

// A full round: a file written by the engine is loaded, changed through the controls, saved, and
// read by a second form whose settings must equal those of the first.
TEST_F(JobFormTest, LoadChangeSaveReload) {
    const std::string file = WriteJob([&](J& j) {
        j.lb_paths = {dir.folder() + "a/", dir.folder() + "b/"};
        j.lb_excludes.Add("/skip/", true);
        j.lb_excludes.Add("/kept/", false);
        j.MaskKind.SetItemIndex(J::rd_regular);
        // -1 means that no button of the group is chosen. A file can hold this state, and loading
        // must not put a default in its place.
        j.SizeMode.SetItemIndex(-1);
        j.dt_abs = 45000;
        j.chk_files_all = false;
        j.chk_use_unsecure = true;
        j.chk_use_secure = false;
    });
    form->LoadJobFile(file);
    // Loading sets many controls, and their change signals must not count as a change by the user.
    EXPECT_FALSE(form->JobModified());
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(form->Settings().Ed_filename, file);
    EXPECT_EQ(form->Ed_filename->text(), Q(file));
    EXPECT_EQ(form->lbl_description->text(), QStringLiteral("Photos"));
    EXPECT_EQ(Entries(form->lb_paths), (std::vector<QString>{Q(dir.folder() + "a/"), Q(dir.folder() + "b/")}));
    ASSERT_EQ(form->lb_excludes->count(), 2);
    EXPECT_EQ(form->lb_excludes->item(0)->checkState(), Qt::Unchecked);  // "/kept/" sorts first
    EXPECT_EQ(form->lb_excludes->item(1)->checkState(), Qt::Checked);
    EXPECT_TRUE(form->rd_regular->isChecked());
    // A group the file leaves with nothing checked shows nothing checked.
    for (QRadioButton* r : {form->chk_files_sizeabs, form->chk_files_sizeupto, form->chk_files_size_smaller,
                            form->chk_files_sizerange})
        EXPECT_FALSE(r->isChecked());
    EXPECT_EQ(form->dt_abs->date(), DayNumberToDate(45000));
    EXPECT_TRUE(form->chk_use_unsecure->isChecked());
    EXPECT_FALSE(form->grp_path->isHidden());  // the path page is shown

    // click() takes the same way as a user's click, so the modified flag has to follow, unlike
    // after the load above.
    form->chk_b2b->click();
    EXPECT_TRUE(form->JobModified());
    form->dt_from->setDate(QDate(2020, 2, 29));
    form->BuSaveJobClick();
    EXPECT_FALSE(form->JobModified());
    EXPECT_TRUE(boxes.Boxes().empty());

    // A form of its own, because the first one's controls still hold the values and would hide a
    // setting that never reached the file.
    auto other = NewForm();
    other->LoadJobFile(file);
    EXPECT_EQ(other->Settings(), form->Settings());
    EXPECT_TRUE(other->chk_b2b->isChecked());
    EXPECT_EQ(other->dt_from->date(), QDate(2020, 2, 29));  // the day chosen reloads as that day
}

// Two levels of switches are checked: chk_files_all hides and disables the filter tabs as a whole,
// and each filter's own switch governs the controls inside them.
TEST_F(JobFormTest, ProgramChangesRunTheEnableRules) {
    // At start: all files on, so the filter tabs are hidden and off; so are the controls of each filter that is off.
    EXPECT_TRUE(form->pg_files->isHidden());
    EXPECT_FALSE(form->pg_files->isEnabled());
    // isEnabled() is false for any child of a disabled parent, so it would say nothing about a
    // control while pg_files is off. isEnabledTo leaves the state of pg_files out and shows what
    // the filter's own switch did.
    const auto enabled = [&](QWidget* w) { return w->isEnabledTo(form->pg_files); };
    EXPECT_FALSE(enabled(form->chk_files_hidden));
    EXPECT_FALSE(enabled(form->chk_files_sizeabs));
    EXPECT_TRUE(enabled(form->chk_files_size_smaller));
    EXPECT_FALSE(enabled(form->dt_abs));  // the date filter is off, so are its controls
    EXPECT_FALSE(form->JobModified());

    // Attributes and sizes are on and dates are off, so a rule tied to the wrong switch shows up.
    // pg_files is enabled now, and plain isEnabled() is enough below.
    form->LoadJobFile(WriteJob([](J& j) {
        j.chk_files_all = false;
        j.chk_files_UseAttr = true;
        j.chk_files_UseSizes = true;
        j.chk_files_UseDates = false;
    }));
    EXPECT_FALSE(form->pg_files->isHidden());
    EXPECT_TRUE(form->pg_files->isEnabled());
    EXPECT_TRUE(form->chk_files_compressed->isEnabled());
    EXPECT_TRUE(form->chk_files_sizerange->isEnabled());
    EXPECT_FALSE(form->rd_date_range->isEnabled());
    EXPECT_FALSE(form->dt_to->isEnabled());
    EXPECT_TRUE(form->ed_abs_size->isEnabled());

    form->chk_files_all->click();
    EXPECT_TRUE(form->pg_files->isHidden());
    EXPECT_TRUE(form->JobModified());
}

// A load that fails must leave the settings and the modified flag as they were. The description
// typed first turns the flag on, so a failed load that cleared it would be noticed.
TEST_F(JobFormTest, DamagedFileIsReportedAndChangesNothing) {
    form->ed_description->setText(QStringLiteral("Mine"));
    const J before = form->Settings();
    // Two ways to fail: a file with a wrong signature and a path without a file. The first one
    // also lists the path /x/, which must not get into the job.
    for (const std::string& file : {dir.write("bad.tfjb", "[Header]\nSignature=wrong\n[Paths]\nCount=1\nItem1=/x/\n"),
                                    dir.folder() + "missing.tfjb"}) {
        SCOPED_TRACE(file);
        form->LoadJobFile(file);
        EXPECT_EQ(form->Settings(), before);
        EXPECT_TRUE(form->JobModified());
    }
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].Text, LangText("ID5051"));
    EXPECT_EQ(boxes.Boxes()[0].Kind, MsgKind::Error);
    EXPECT_EQ(boxes.Boxes()[0].Buttons, ButtonSet(MsgButton::Cancel));
}

// Inserting letter by letter gives one text change per letter: H, Ho, Hol, Holi. The label must
// match after each of them, not just once the field is finished.
TEST_F(JobFormTest, DescriptionLabelFollowsEveryChangeAtOnce) {
    form->ed_description->clear();
    for (const char* typed : {"H", "o", "l", "i"}) {
        form->ed_description->insert(QString::fromLatin1(typed));
        EXPECT_EQ(form->lbl_description->text(), form->ed_description->text());
    }
    EXPECT_EQ(form->Settings().lbl_description, "Holi");
    EXPECT_TRUE(form->JobModified());
}

// A save that is refused or fails has to show one error box, keep the modified flag and leave no
// file behind.
TEST_F(JobFormTest, SavingReportsRefusalsAndFailures) {
    struct Case {
        const char* name;
        std::function<void(J&)> change;
        std::string box;  // the start of the box's text
    };
    // In the line break case the path, written as it stands, would add a line "Signature=x/" to a
    // file made of such key and value lines, so the save must refuse it.
    const Case cases[] = {
        {"empty description", [](J& j) { j.SetDescription(""); }, LangText("ID5049")},
        {"description with [", [](J& j) { j.SetDescription("[x"); }, LangText("ID5049")},
        {"no file name", [](J& j) { j.Ed_filename.clear(); }, LangText("ID5050")},
        {"line break in a path", [](J& j) { j.lb_paths = {"/a\nSignature=x/"}; },
         JobFormTexts().GetText("IDS_2", LangEnglish)},
        {"missing folder", [&](J& j) { j.Ed_filename = dir.folder() + "none/job.tfjb"; },
         JobFormTexts().GetText("IDS_1", LangEnglish)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = NewForm();
        // The case's change comes last and spoils one thing in a job that could otherwise be
        // saved, so the box can be put down to that change.
        f->Job().Modify([&](J& j) {
            j.SetDescription("Fine");
            j.Ed_filename = dir.folder() + "refused.tfjb";
            c.change(j);
        });
        // Set by hand, so that the check below shows that a refused save leaves the flag on.
        f->SetJobModified(true);
        const size_t before = boxes.Boxes().size();
        f->BuSaveJobClick();
        ASSERT_EQ(boxes.Boxes().size(), before + 1);
        // Compares as many characters as the expected text has, which leaves open what the box
        // says after it.
        EXPECT_EQ(boxes.Boxes().back().Text.substr(0, c.box.size()), c.box);
        EXPECT_EQ(boxes.Boxes().back().Kind, MsgKind::Error);
        EXPECT_TRUE(f->JobModified());
        EXPECT_FALSE(std::filesystem::exists(dir.folder() + "refused.tfjb"));
    }
}

// The bare name is joined to the folder SetUp gave to SetJobFolder, and the field then shows the
// full path, so the user sees where the job went.
TEST_F(JobFormTest, NameWithoutFolderIsSavedInTheJobFolder) {
    form->ed_description->setText(QStringLiteral("Relative"));
    form->Ed_filename->setText(QStringLiteral("rel.tfjb"));
    form->BuSaveJobClick();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(form->JobModified());
    EXPECT_EQ(form->Ed_filename->text(), Q(dir.folder() + "rel.tfjb"));
    // Reads the file back, which shows that it holds a readable job and not merely that it exists.
    EXPECT_TRUE(ReadJobFile(dir.folder() + "rel.tfjb", J{}, 0));
}

// With an empty path list, ValidateJob takes the folder typed in Ed_Folder if that exists, and
// otherwise shows a box and gives false. A modified job brings the question whether to save; here
// the result stays true both after No and after a Yes whose save is refused.
TEST_F(JobFormTest, ValidateJobCases) {
    const std::string existing = dir.folder() + "tree/";
    std::filesystem::create_directories(existing);
    struct Case {
        const char* name;
        std::string edFolder;
        bool modified;
        std::string description;
        std::vector<int> answers;
        bool result;
        // The texts the case must add, in order; an empty list means that no box may appear.
        std::vector<std::string> boxes;
        bool pathsTaken;
    };
    const Case cases[] = {
        {"empty list, existing folder typed", existing, false, "Fine", {}, true, {}, true},
        {"empty list, no usable folder", dir.folder() + "missing/", false, "Fine", {}, false, {LangText("ID5063")},
         false},
        {"modified, answered No", existing, true, "Fine", {mrNo}, true, {LangText("ID5048")}, true},
        {"modified, Yes but the save refuses", existing, true, "", {mrYes}, true,
         {LangText("ID5048"), LangText("ID5049")}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = NewForm();
        f->Job().Modify([&](J& j) {
            j.Ed_Folder = c.edFolder;
            j.SetDescription(c.description);
            j.Ed_filename = dir.folder() + "validated.tfjb";
        });
        // Comes after Modify, so that ValidateJob finds the flag as the case wants it, whatever
        // Modify did to it.
        f->SetJobModified(c.modified);
        const size_t before = boxes.Boxes().size();
        for (const int answer : c.answers)
            boxes.Script({answer});
        EXPECT_EQ(f->ValidateJob(), c.result);
        const std::vector<std::string> all = BoxTexts();
        // Cuts off the boxes of earlier cases. Before the last case 2 boxes are there, one each
        // from the second and the third, so the range starts at index 2 and must hold ID5048 and
        // ID5049.
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.boxes);
        EXPECT_EQ(f->Settings().lb_paths, c.pathsTaken ? std::vector<std::string>{c.edFolder} : std::vector<std::string>{});
        EXPECT_EQ(f->JobModified(), c.modified);  // a folder taken from the edit is no change
        // A job with nothing to search brings the path page up, where the folder can be entered.
        if (!c.result) {
            EXPECT_FALSE(f->grp_path->isHidden());
        }
        // Neither a No nor a refused save may leave a file.
        EXPECT_FALSE(std::filesystem::exists(dir.folder() + "validated.tfjb"));
    }
}

// A start hides the window, passes the settings to the host for the search and then asks for the
// power-off if the job wants it. The cases differ in whether a result is presented and whether the
// power-off is accepted, since an accepted one closes the main window.
TEST_F(JobFormTest, StartRunsTheSearchAndPowersOffAfterIt) {
    const std::string tree = dir.folder() + "tree/";
    dir.write("tree/a.txt", "same");
    dir.write("tree/b.txt", "same");
    struct Case {
        const char* name;
        std::function<void(J&)> change;
        bool powerAccepted;
        bool searched;       // a search ran and presented its group
        bool closed;         // the main window was closed for the power-off
        int powerRequests;
    };
    const Case cases[] = {
        {"plain search", [](J&) {}, true, true, false, 0},
        {"automatic export", [](J& j) { j.chk_export_auto = true; }, true, true, false, 0},
        {"shutdown accepted", [](J& j) { j.chk_option_autoshutdown = true; }, true, true, true, 1},
        {"shutdown refused: the program keeps running", [](J& j) { j.chk_option_autoshutdown = true; }, false, true,
         false, 1},
        {"no identification: no search, still the shutdown",
         [](J& j) {
             j.chk_use_secure = false;
             j.chk_option_autoshutdown = true;
         },
         true, false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The host lives as long as the test, so the records of the previous case are cleared
        // here. Otherwise counts such as before and after would add up from case to case.
        host.calls.clear();
        host.searched.clear();
        host.observer = test::RecordingObserver{};
        host.runHost.presented.reset();
        host.runHost.before = host.runHost.after = 0;
        host.powerOff = test::FakePowerOff{};
        // Must follow the new FakePowerOff, which would overwrite the value.
        host.powerOff.accepted = c.powerAccepted;
        auto f = NewForm();
        f->Job().Modify([&](J& j) {
            j.lb_paths = {tree};
            j.SetDescription("Run");
            c.change(j);
        });
        // An unmodified job is not asked about saving, so the start runs through without a
        // scripted answer.
        f->SetJobModified(false);
        f->show();
        f->BuStartClick();
        EXPECT_TRUE(f->isHidden());
        // The host gets the call in the last case too, although that job has no identification
        // turned on. That nothing was searched there shows in the missing "present" below.
        EXPECT_EQ(host.calls, (std::vector<std::string>{"search"}));
        ASSERT_EQ(host.searched.size(), 1u);
        EXPECT_EQ(host.searched[0], f->Settings());
        EXPECT_EQ(host.runHost.before, 1);
        // Both are counted once in the case without a result as well, so a run that presents
        // nothing still comes to its regular end.
        EXPECT_EQ(host.runHost.after, 1);
        EXPECT_EQ(host.powerOff.requests(), c.powerRequests);
        EXPECT_EQ(host.observer.Has("close"), c.closed);
        EXPECT_EQ(host.observer.Has("present"), c.searched);
        if (c.searched) {
            ASSERT_TRUE(host.runHost.presented);
            // a.txt and b.txt hold the same text and form the one group.
            EXPECT_EQ(host.runHost.presented->Groups.size(), 1u);
        }
    }
}

// Without a usable folder the start stops at the check of the job: the window stays, the host gets
// no call, and no power-off is requested although the job asks for one. This differs from a job
// without identification, which does shut down.
TEST_F(JobFormTest, StartWithoutAUsableFolderDoesNothingElse) {
    form->Job().Modify([&](J& j) {
        j.Ed_Folder = dir.folder() + "missing/";
        j.chk_option_autoshutdown = true;
    });
    form->show();
    form->BuStartClick();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{LangText("ID5063")}));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(host.powerOff.calls.empty());
    EXPECT_FALSE(form->isHidden());
}

// Goes through the commands that fill, edit and clear the three lists. It is one run on one form,
// so each block relies on the entries the blocks before it left.
TEST_F(JobFormTest, ListCommands) {
    const std::string fixed = dir.folder() + "fixed/", stick = dir.folder() + "stick/", cd = dir.folder() + "cd/";
    for (const auto& d : {fixed, stick, cd})
        std::filesystem::create_directories(d);
    // The last drive is Fixed too, but its folder was not created, so it has to be left out. Two
    // presses of BuAllLocal therefore add fixed twice and nothing else.
    host.drives = {{fixed, DriveType::Fixed, {}}, {stick, DriveType::Removable, {}}, {cd, DriveType::CdRom, {}},
                   {dir.folder() + "gone/", DriveType::Fixed, {}}};
    form->BuAllLocalClick();
    form->BuAllLocalClick();  // no duplicate check
    form->BuRemovableClick();
    form->BuAllCDClick();
    EXPECT_EQ(form->Settings().lb_paths, (std::vector<std::string>{fixed, fixed, stick, cd}));
    EXPECT_TRUE(form->JobModified());

    // The folder browser fills the edit with a trailing "/", and the same text is its hint.
    dialogs.folders = {dir.folder() + "fixed", std::nullopt};
    form->BuAddPathClick();
    EXPECT_EQ(form->Ed_Folder->text(), Q(fixed));
    EXPECT_EQ(form->Ed_Folder->toolTip(), Q(fixed));
    form->BuAddPathClick();  // Cancel keeps it
    EXPECT_EQ(form->Ed_Folder->text(), Q(fixed));
    // Typed without the trailing slash, and taken that way, while the folder browser's answer gets
    // one. The list can thus hold the same folder in both spellings.
    form->Ed_Folder->setText(Q(dir.folder() + "fixed"));
    form->BuAddFolderClick();
    EXPECT_EQ(form->Settings().lb_paths.back(), dir.folder() + "fixed");  // as typed
    form->Ed_Folder->setText(Q(dir.folder() + "gone"));
    form->BuAddFolderClick();
    // Four entries came from the drive buttons and one was typed, which makes 5; "gone" does not
    // exist and is not added.
    EXPECT_EQ(form->Settings().lb_paths.size(), 5u);

    // A click on an entry copies it into the field above.
    emit form->lb_paths->itemClicked(form->lb_paths->item(2));
    // The list is fixed, fixed, stick, cd and the typed folder, so row 2 is stick.
    EXPECT_EQ(form->Ed_Folder->text(), Q(stick));

    form->ed_exclude->setText(QStringLiteral("/Data/TMP/"));
    // The text is put in lower case on its way into the list, and the new entry starts out
    // checked.
    form->BuAddExcludeClick();
    ASSERT_EQ(form->lb_excludes->count(), 1);
    EXPECT_EQ(form->lb_excludes->item(0)->text(), QStringLiteral("/data/tmp/"));
    EXPECT_EQ(form->lb_excludes->item(0)->checkState(), Qt::Checked);
    // Cleared so that the flag checked below comes from the changed check mark and not from the
    // steps before.
    form->SetJobModified(false);
    form->lb_excludes->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(form->Settings().lb_excludes.Checked(0));
    EXPECT_TRUE(form->JobModified());

    form->ed_extensions->setText(QStringLiteral("*.jpg"));
    form->BuAddFilesClick();
    form->ed_extensions->clear();
    form->BuAddFilesClick();  // empty: nothing
    EXPECT_EQ(form->Settings().lb_files, (std::vector<std::string>{"*.jpg"}));

    // Remove takes the selected entry, and nothing without one.
    form->lb_paths->setCurrentRow(-1);
    form->mn_remove_folderClick();
    EXPECT_EQ(form->Settings().lb_paths.size(), 5u);
    form->lb_paths->setCurrentRow(0);
    form->mn_remove_folderClick();
    // One of the two equal entries is gone and the other stays, so a removal takes one row and not
    // every entry with that text.
    EXPECT_EQ(form->Settings().lb_paths, (std::vector<std::string>{fixed, stick, cd, dir.folder() + "fixed"}));

    // The clear entries ask first; the button does not.
    struct Clear {
        const char* name;
        // A member pointer, so that one loop can run the three commands with the same checks.
        void (TJobForm::*command)();
        std::string question;
        std::function<bool(const J&)> empty;
    };
    const Clear clears[] = {
        {"paths", &TJobForm::mn_clearPathsClick, LangText("ID2012"), [](const J& j) { return j.lb_paths.empty(); }},
        {"masks", &TJobForm::Listeleeren1Click, LangText("ID2014"), [](const J& j) { return j.lb_files.empty(); }},
        {"excludes", &TJobForm::Listeleeren2Click, LangText("ID2015"), [](const J& j) { return j.lb_excludes.empty(); }},
    };
    for (const auto& c : clears) {
        SCOPED_TRACE(c.name);
        // One answer for each of the two calls: No must leave the list alone, Yes must empty it.
        // This needs the entries left by the steps above, because the check after No fails on a
        // list that is already empty.
        boxes.Script({mrNo, mrYes});
        (form.get()->*c.command)();
        EXPECT_FALSE(c.empty(form->Settings()));
        EXPECT_EQ(boxes.Boxes().back().Text, c.question);
        EXPECT_EQ(boxes.Boxes().back().Kind, MsgKind::Confirmation);
        (form.get()->*c.command)();
        EXPECT_TRUE(c.empty(form->Settings()));
    }
    // The loop emptied the paths, so one is put back for the button that clears without a
    // question.
    form->Job().Modify([&](J& j) { j.lb_paths = {fixed}; });
    form->SetJobModified(false);
    const size_t before = boxes.Boxes().size();
    form->BitBtn1Click();
    EXPECT_TRUE(form->Settings().lb_paths.empty());
    EXPECT_EQ(boxes.Boxes().size(), before);
    EXPECT_TRUE(form->JobModified());
}

// A page button has to do three things at once: show its page and hide the others, put its info
// text into the memo, and set the topic that BuHelpClick then asks the host for.
TEST_F(JobFormTest, PagesInfoTextsAndHelp) {
    form->BuHelpClick();  // before any page: no help
    EXPECT_TRUE(host.calls.empty());
    const struct {
        QPushButton* button;
        QGroupBox* page;
        const char* info;
        int topic;
    } pages[] = {
        {form->BuPath, form->grp_path, "ID100", 10022},       {form->BuFiles, form->grp_files, "ID101", 10023},
        {form->BuExcludes, form->grp_excludes, "ID102", 10030}, {form->BuCalc, form->grp_hashes, "ID104", 10046},
        {form->BuExports, form->grp_Export, "ID103", 10047},  {form->BuOptions, form->grp_options, "ID105", 10048},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.info);
        p.button->click();
        // Asks isHidden() and not isVisible(), because the form itself is not shown here and
        // isVisible() would be false for the chosen page as well.
        for (const auto& other : pages)
            EXPECT_EQ(other.page->isHidden(), other.page != p.page);
        EXPECT_EQ(form->infomemo->toPlainText(), Q(LangText(p.info)));
        host.calls.clear();
        form->BuHelpClick();
        EXPECT_EQ(host.calls, (std::vector<std::string>{"help:" + std::to_string(p.topic)}));
    }
    // The mouse over a button shows its text; over the folder protection, ID109.
    for (const auto& [widget, info] : std::vector<std::pair<QWidget*, const char*>>{
             {form->BuSaveJob, "ID0"}, {form->BuOptions, "ID105"}, {form->chk_option_folder, "ID109"}}) {
        SCOPED_TRACE(info);
        // No mouse is moved: the event Qt sends when the pointer enters a widget is built by hand,
        // and sendEvent delivers it before it returns, so the memo can be read at once.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(widget, &enter);
        EXPECT_EQ(form->infomemo->toPlainText(), Q(LangText(info)));
    }
    host.calls.clear();
    form->BuHelpSecure->click();
    form->BuSetXML->click();
    form->BuSetPaths->click();
    form->BuCancel->click();
    // BuHelpSecure asks for 10046, the topic of the BuCalc page, whichever page is open; here that
    // is BuOptions, whose own topic is 10048.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"help:10046", "prefs:xml", "prefs:paths", "main"}));
}

// The preset file is chosen by active language and mask kind, and each of its sections becomes a
// submenu. The test writes its own files into an empty program folder, so the entries are known
// exactly.
TEST_F(JobFormTest, PresetMenuFromTheFileOfLanguageAndMaskKind) {
    test::TempDir program;
    SetProgramFolder(program.folder());
    form->chk_files_all->click();  // the mask kind is on the filter tabs
    const std::string wild = program.write("extensions/EN_WILD.def",
                                           "[Pictures]\nCount=3\n1=*.jpg\n3=*.png\n[Text & more]\n1=*.txt\n");
    // These two lie beside the right file, one for the other mask kind and one for the other
    // language, so a wrong choice shows in the file name and in the captions.
    program.write("extensions/EN_REGEX.def", "[Regex]\n1=\\.jpg$\n");
    program.write("extensions/DE_WILD.def", "[Bilder]\n1=*.jpg\n");
    form->BuildPresetMenu();
    EXPECT_EQ(form->PresetFile(), wild);
    QMenu* menu = form->PopExtensions();
    ASSERT_EQ(menu->actions().size(), 2);
    // Qt reads a single & in an action's text as the mark of a shortcut key, so it is doubled to
    // appear as one.
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Text && more"));  // shown exactly as read
    QMenu* pictures = menu->actions()[0]->menu();
    ASSERT_TRUE(pictures);
    const auto items = pictures->actions();
    // ALL, a separator and the entries 1 and 3. Count says 3, but the file has no number 2, and
    // the gap must not leave an empty item.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), QStringLiteral("ALL"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), QStringLiteral("*.jpg"));
    EXPECT_EQ(items[3]->text(), QStringLiteral("*.png"));

    items[3]->trigger();
    EXPECT_EQ(form->Settings().lb_files, (std::vector<std::string>{"*.png"}));
    EXPECT_TRUE(form->JobModified());
    // The whole group is read from the file at the moment of the click.
    program.write("extensions/EN_WILD.def", "[Pictures]\nCount=2\n1=*.gif\n2=*.bmp\n");
    items[0]->trigger();
    // The menu was built when the group held *.jpg and *.png, yet ALL adds *.gif and *.bmp from
    // the new file. The *.png of the click before stays in front, as presets add to the list and
    // do not replace it.
    EXPECT_EQ(form->Settings().lb_files, (std::vector<std::string>{"*.png", "*.gif", "*.bmp"}));

    form->rd_regular->click();  // switching the mask kind rebuilds from the other file
    EXPECT_EQ(form->PresetFile(), program.folder() + "extensions/EN_REGEX.def");
    EXPECT_EQ(form->PopExtensions()->actions()[0]->text(), QStringLiteral("Regex"));

    SetActiveLanguage(LangGerman);
    // Turns the mask kind back from regular to wildcards after the language has changed, so both
    // parts of the name differ from before: EN_REGEX becomes DE_WILD.
    form->rd_wildcards->click();
    EXPECT_EQ(form->PresetFile(), program.folder() + "extensions/DE_WILD.def");
    EXPECT_EQ(form->PopExtensions()->actions()[0]->menu()->actions()[0]->text(), QStringLiteral("ALLE"));
    SetActiveLanguage(LangEnglish);
    EXPECT_TRUE(boxes.Boxes().empty());

    // Without the preset folder: the message, and an empty menu.
    test::TempDir bare;
    SetProgramFolder(bare.folder());
    form->BuildPresetMenu();
    EXPECT_TRUE(form->PopExtensions()->actions().isEmpty());
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{LangText("ID2016")}));
}

// SetUp turned the hint off, but the new home starts without that stored value, so the first show
// gives the hint. The second show must not repeat it, which leaves one entry in the host's calls.
TEST_F(JobFormTest, ShownWindowGivesTheSpeedHintOnceAndTheShippedPresets) {
    test::ScopedHome home;
    form->show();
    form->hide();
    form->show();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"hint:10062"}));
    // Nothing here calls BuildPresetMenu; the form fills the menu by itself.
    EXPECT_EQ(form->PresetFile(), test::ProgramDir() + "extensions/EN_WILD.def");
    EXPECT_FALSE(form->PopExtensions()->actions().isEmpty());
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The placeholder descriptions belong to the language, so a switch rewrites the edit field. Typing
// there marks the job as modified, and this rewriting must not.
TEST_F(JobFormTest, LanguageSwitchIsNoChangeOfTheJob) {
    EXPECT_EQ(form->ed_description->text(), QStringLiteral("[No description]"));
    EXPECT_EQ(form->lbl_description->text(), QStringLiteral("[No description or new job]"));
    SetActiveLanguage(LangGerman);
    EXPECT_EQ(form->BuStart->text(), QStringLiteral("Suchen!"));
    EXPECT_EQ(form->ed_description->text(), QStringLiteral("[Keine Beschreibung]"));
    EXPECT_EQ(form->pg_files->tabText(2), QString::fromUtf8("Größe"));
    EXPECT_FALSE(form->JobModified());
    SetActiveLanguage(LangEnglish);
    EXPECT_EQ(form->BuStart->text(), QStringLiteral("Search!"));
}

// Modify changes the job and touches no control, so the entry appears in the list because the form
// follows its job.
TEST_F(JobFormTest, ChangesFromOutsideShowInTheWindow) {
    form->Job().Modify([](J& j) { j.lb_excludes.Add("/from/result/", true); });
    ASSERT_EQ(form->lb_excludes->count(), 1);
    EXPECT_EQ(form->lb_excludes->item(0)->text(), QStringLiteral("/from/result/"));
    EXPECT_EQ(form->lb_excludes->item(0)->checkState(), Qt::Checked);
}

// A new job first asks about the unsaved one, then for a description and a file name, and resets
// the lists and some options. NewJobForFolder makes a job for one given folder without these
// questions.
TEST_F(JobFormTest, NewJobAndFolderJob) {
    // Sets values a new job must reset, and chk_b2b, which it must keep, so that resetting too
    // little or too much is noticed.
    form->Job().Modify([&](J& j) {
        j.lb_paths = {"/a/"};
        j.lb_files = {"*.x"};
        j.lb_excludes.Add("/e/", true);
        j.chk_option_folder = false;
        j.grp_calc.SetItemIndex(J::CalcSha1);
        j.Ed_filename = "/old.tfjb";
        j.chk_b2b = true;
    });
    form->SetJobModified(true);
    boxes.Script({mrNo});
    // One answer for each dialog. Both are used up by the first new job, so the second one further
    // down gets none, which counts as Cancel.
    dialogs.inputs = {"Holiday"};
    dialogs.files = {dir.folder() + "new.tfjb"};
    form->BuNewJobClick();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{LangText("ID5048")}));
    // The order is part of the check: the description is asked for before the file, and the save
    // dialog starts in the job folder.
    EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"input:" + LangText("ID5021") + "|" + LangText("ID5039") + "|" +
                                                           LangText("ID5040"),
                                                       "save:" + dir.folder()}));
    const J& j = form->Settings();
    EXPECT_TRUE(j.lb_paths.empty() && j.lb_files.empty() && j.lb_excludes.empty());
    EXPECT_TRUE(j.chk_option_folder);
    EXPECT_EQ(j.ChecksumMethod(), J::CalcMd5);
    EXPECT_TRUE(j.chk_b2b);  // other settings stay
    EXPECT_EQ(form->lbl_description->text(), QStringLiteral("Holiday"));
    EXPECT_EQ(j.Ed_filename, dir.folder() + "new.tfjb");
    EXPECT_FALSE(form->grp_path->isHidden());

    // Cancel in both boxes: the preset description, the old file name.
    form->BuNewJobClick();
    EXPECT_EQ(form->Settings().ed_description, LangText("ID5040"));
    EXPECT_EQ(form->Settings().Ed_filename, dir.folder() + "new.tfjb");

    form->NewJobForFolder(dir.folder() + "missing/");
    EXPECT_TRUE(form->Settings().lb_paths.empty());
    // A missing folder leaves the new job without a path and marked as modified.
    EXPECT_TRUE(form->JobModified());
    form->NewJobForFolder(dir.folder());
    EXPECT_EQ(form->Settings().lb_paths, (std::vector<std::string>{dir.folder()}));
    // With an existing folder the job is complete and counts as unmodified, so a start right after
    // it brings no question about saving.
    EXPECT_FALSE(form->JobModified());
}

}  // namespace
}  // namespace tf
