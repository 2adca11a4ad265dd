/*
 * Runs the window in which a search job is edited, loaded, saved and started. The job lives in
 * model_ and the controls are a view of it: ShowJob copies the job into the controls, and the
 * handlers wired in ConnectHandlers carry edits back through ControlChanged. Buttons and menus
 * edit the model through Command or Modify, and its Changed signal then refreshes the window;
 * showing_ and storing_ keep the two directions from feeding each other. jobModified_ decides
 * whether saving is offered before a new job or a search. Filling the controls can set that flag
 * too, so code that replaces the job has to clear it afterwards.
 */
#include "app/gui/tjobform.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <filesystem>
#include <system_error>

#include "platform/folder_path.h"
#include "services/atomic_file.h"
#include "services/program_folders.h"
#include "app/gui/job_dialogs.h"
#include "app/gui/job_form_host.h"
#include "app/gui/tjobform_texts.h"
#include "app/job/job_file.h"
#include "app/job/presets.h"
#include "platform/message_service.h"
#include "services/format_settings.h"
#include "services/gui/path_text.h"
#include "services/gui/window_translator.h"
#include "services/inis.h"
#include "services/language.h"
#include "services/processlog.h"
#include "services/qkutils.h"
#include "services/reghelp.h"
#include "services/shown_text.h"
#include "services/steplog.h"

namespace tf {

namespace {

using J = JobSettings;

constexpr const char* kUnit = "job";

// Decodes as UTF-8 and replaces invalid bytes, so it suits texts and masks; file and folder names
// go through PathText instead.
QString Utf8(const std::string& text) { return QString::fromStdString(text); }



// The item index of the button checked, -1 for none.
int CheckedItem(const QButtonGroup* group) { return group->checkedId(); }

// Checks one button of the group, or none: a group left without a checked button needs its
// exclusivity off while the button goes off.
void SetCheckedItem(QButtonGroup* group, int item) {
    if (item >= 0) {
        // An index without a button in the group gives null, and the present choice then stays as
        // it is.
        if (QAbstractButton* b = group->button(item))
            b->setChecked(true);
        return;
    }
    if (QAbstractButton* b = group->checkedButton()) {
        group->setExclusive(false);
        b->setChecked(false);
        group->setExclusive(true);
    }
}

// The comparison matters while the user types: each keystroke ends in ShowJob, and setText would
// move the cursor to the end. With "ab" and an "x" typed in the middle, the job already holds
// "axb", so the field is left alone and the cursor stays behind the x.
void SetText(QLineEdit* edit, const QString& text) {
    if (edit->text() != text)
        edit->setText(text);
}

// Shows Entries in List unless it already shows them; Checks gives each entry a check box.
void SetEntries(QListWidget* list, const std::vector<QString>& entries, const std::vector<int>& checks) {
    // Starts with the counts, so the loop below can index entries by row; it stops at the first
    // difference. Leaving an unchanged list alone keeps its selection and scroll position.
    bool same = list->count() == static_cast<int>(entries.size());
    for (int i = 0; same && i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        same = item->text() == entries[static_cast<size_t>(i)] &&
               (checks.empty() || (item->checkState() == Qt::Checked) == (checks[static_cast<size_t>(i)] != 0));
    }
    if (same)
        return;
    // clear() drops the current row, which the remove commands rely on, so it is remembered here
    // and set again below if the list is still long enough. With row 2 current and two entries
    // left, no row is restored.
    const int row = list->currentRow();
    // Setting a check state emits itemChanged, whose handler marks the job modified even while the
    // window is being filled; the blocker keeps a mere redraw from doing that.
    const QSignalBlocker block(list);
    list->clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        auto* item = new QListWidgetItem(entries[i], list);
        if (!checks.empty()) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(checks[i] ? Qt::Checked : Qt::Unchecked);
        }
    }
    if (row >= 0 && row < list->count())
        list->setCurrentRow(row);
}

// A menu caption shown exactly as read: "&" would otherwise mark a hot key.
QString MenuText(const std::string& text) { return Utf8(text).replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace

// The order matters. The controls are filled before any handler is connected, so the first ShowJob
// triggers none of them. The texts are applied after the handlers exist, so that a languageApplied
// signal finds its handler. The modified flag is cleared last, because those steps may set it.
TJobForm::TJobForm(JobFormHost& host, QWidget* parent) : QWidget(parent, Qt::Window), host_(host) {
    ownDialogs_ = std::make_unique<QtJobDialogs>();
    dialogs_ = ownDialogs_.get();
    BuildControls();
    // An empty menu to begin with, so that BuildPresetMenu has one to replace and BuSelectionClick
    // has one to open.
    popExtensions_ = new QMenu(lb_files);
    popExtensions_->setObjectName(QStringLiteral("PopExtensions"));
    lang_ = new WindowTranslator(this, JobFormTexts());
    ShowJob();
    ConnectHandlers();
    lang_->Apply();
    jobModified_ = false;
}

TJobForm::~TJobForm() = default;

void TJobForm::SetMessageService(MessageService* service) {
    messages_ = service;
    lang_->SetMessageService(service);
}

// Null goes back to the form's own dialogs. Dialogs passed in are not owned and must live as long
// as the form uses them.
void TJobForm::SetDialogs(JobDialogs* dialogs) { dialogs_ = dialogs ? dialogs : ownDialogs_.get(); }

int TJobForm::ShowBox(const std::string& text, MsgKind kind, MsgButtons buttons) {
    return lang_->MessageDlg(text, kind, buttons);
}

std::string TJobForm::JobFolderOrDefault() const { return JobFolder().empty() ? LoadJobDir() : JobFolder(); }

// ---- binding ------------------------------------------------------------------------------------

void TJobForm::ControlChanged(const std::function<void(JobSettings&)>& store, bool marks) {
    if (!showing_) {
        // Keeps the Changed handler from calling ShowJob during the edit; the call below does it
        // once instead, so fields that depend on the new value are refreshed as well.
        storing_ = true;
        model_.Modify(store);
        storing_ = false;
        ShowJob();
    }
    if (marks)
        jobModified_ = true;
}

// For edits that come from buttons and menus rather than from a control's own value. storing_
// stays off, so the window is refreshed by the Changed handler. Use model_.Modify directly for an
// edit that should not by itself count as a change of the job.
void TJobForm::Command(const std::function<void(JobSettings&)>& edit) {
    model_.Modify(edit);
    jobModified_ = true;
}

void TJobForm::ShowJob() {
    // Setting a control can fire a handler that leads back here; the fill already under way
    // finishes the work.
    if (showing_)
        return;
    showing_ = true;
    const J& j = model_.Settings();
    chk_recursive->setChecked(j.chk_recursive);
    SetText(Ed_Folder, PathText(j.Ed_Folder));
    std::vector<QString> paths;
    for (const auto& p : j.lb_paths)
        paths.push_back(PathText(p));
    SetEntries(lb_paths, paths, {});

    chk_files_all->setChecked(j.chk_files_all);
    std::vector<QString> masks;
    for (const auto& m : j.lb_files)
        masks.push_back(Utf8(m));
    SetEntries(lb_files, masks, {});
    // An index of -1 in the job leaves the group without a checked button; the other groups below
    // are treated the same way.
    SetCheckedItem(maskKind_, j.MaskKind.ItemIndex());
    chk_files_UseAttr->setChecked(j.chk_files_UseAttr);
    chk_files_hidden->setChecked(j.chk_files_hidden);
    chk_files_system->setChecked(j.chk_files_system);
    chk_files_readonly->setChecked(j.chk_files_readonly);
    chk_files_archive->setChecked(j.chk_files_archive);
    chk_files_compressed->setChecked(j.chk_files_compressed);
    chk_files_UseSizes->setChecked(j.chk_files_UseSizes);
    SetCheckedItem(sizeMode_, j.SizeMode.ItemIndex());
    SetText(ed_abs_size, Utf8(j.ed_abs_size));
    SetText(ed_size_upto, Utf8(j.ed_size_upto));
    SetText(ed_size_smaller, Utf8(j.ed_size_smaller));
    SetText(ed_range_start, Utf8(j.ed_range_start));
    SetText(ed_range_end, Utf8(j.ed_range_end));
    chk_files_UseDates->setChecked(j.chk_files_UseDates);
    SetCheckedItem(dateMode_, j.DateMode.ItemIndex());
    dt_abs->setDate(DayNumberToDate(j.dt_abs));
    dt_from->setDate(DayNumberToDate(j.dt_from));
    dt_to->setDate(DayNumberToDate(j.dt_to));
    SetCheckedItem(dateKind_, j.DateKind.ItemIndex());

    // Two vectors in step: entry i of checks is the tick of entry i of excludes, as SetEntries
    // expects.
    std::vector<QString> excludes;
    std::vector<int> checks;
    for (const auto& e : j.lb_excludes) {
        excludes.push_back(PathText(e.Text));
        checks.push_back(e.Checked ? 1 : 0);
    }
    SetEntries(lb_excludes, excludes, checks);
    SetText(ed_exclude, PathText(j.ed_exclude));

    SetCheckedItem(calc_, j.grp_calc.ItemIndex());
    chk_use_vorthane->setChecked(j.chk_use_vorthane);
    chk_b2b->setChecked(j.chk_b2b);
    chk_use_secure->setChecked(j.chk_use_secure);
    chk_use_unsecure->setChecked(j.chk_use_unsecure);
    chk_filename_noext->setChecked(j.chk_filename_noext);
    chk_filename_ext->setChecked(j.chk_filename_ext);
    chk_filesize->setChecked(j.chk_filesize);
    chk_filedate->setChecked(j.chk_filedate);

    chk_export_auto->setChecked(j.chk_export_auto);
    chk_option_autoshutdown->setChecked(j.chk_option_autoshutdown);
    chk_option_folder->setChecked(j.chk_option_folder);

    SetText(ed_description, Utf8(j.ed_description));
    lbl_description->setText(Utf8(ShownText(j.lbl_description)));
    SetText(Ed_filename, PathText(j.Ed_filename));
    // Released before the enable rules run, since those read the finished check boxes and store
    // nothing.
    showing_ = false;
    ApplyEnableRules();
}

// Reads the check boxes, not the job, so it must run after they are set. It runs at the end of
// ShowJob and after each check box change. With chk_files_all ticked the file filter pages are
// hidden as well as disabled; the attribute, size and date options are merely greyed out and keep
// their values.
void TJobForm::ApplyEnableRules() {
    pg_files->setEnabled(!chk_files_all->isChecked());
    pg_files->setVisible(!chk_files_all->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{chk_files_hidden, chk_files_system, chk_files_readonly,
                                                      chk_files_archive, chk_files_compressed})
        w->setEnabled(chk_files_UseAttr->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{chk_files_sizeabs, chk_files_sizerange, chk_files_sizeupto})
        w->setEnabled(chk_files_UseSizes->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{rd_date_abs, rd_date_range, dt_abs, dt_from, dt_to})
        w->setEnabled(chk_files_UseDates->isChecked());
}

// Connects each control to its field in the job. Called once, from the constructor; a second call
// would connect the handlers twice. Controls with the same kind of value share a small lambda that
// takes the control and a pointer to the member.
void TJobForm::ConnectHandlers() {
    // Check boxes: Marks says whether the box's handler marks the job modified.
    const auto box = [this](QCheckBox* control, bool J::*member, bool marks) {
        connect(control, &QCheckBox::toggled, this, [this, member, marks](bool on) {
            ControlChanged([member, on](J& j) { j.*member = on; }, marks);
            ApplyEnableRules();
        });
    };
    box(chk_recursive, &J::chk_recursive, true);
    box(chk_files_all, &J::chk_files_all, true);
    box(chk_files_UseAttr, &J::chk_files_UseAttr, true);
    box(chk_files_hidden, &J::chk_files_hidden, true);
    box(chk_files_system, &J::chk_files_system, true);
    box(chk_files_readonly, &J::chk_files_readonly, true);
    box(chk_files_archive, &J::chk_files_archive, true);
    box(chk_files_compressed, &J::chk_files_compressed, true);
    box(chk_files_UseSizes, &J::chk_files_UseSizes, true);
    box(chk_files_UseDates, &J::chk_files_UseDates, true);
    box(chk_use_vorthane, &J::chk_use_vorthane, true);
    box(chk_b2b, &J::chk_b2b, true);
    // This box and the five after it are stored in the job but do not set jobModified_, so
    // changing just these brings no question about saving.
    box(chk_use_secure, &J::chk_use_secure, false);
    box(chk_use_unsecure, &J::chk_use_unsecure, false);
    box(chk_filename_noext, &J::chk_filename_noext, false);
    box(chk_filename_ext, &J::chk_filename_ext, false);
    box(chk_filesize, &J::chk_filesize, false);
    box(chk_filedate, &J::chk_filedate, false);
    box(chk_export_auto, &J::chk_export_auto, true);
    box(chk_option_autoshutdown, &J::chk_option_autoshutdown, true);
    box(chk_option_folder, &J::chk_option_folder, true);

    // Radio groups: read whole after each button's change, so the job holds the group's final state.
    const auto radios = [this](QButtonGroup* group, auto J::*member) {
        connect(group, &QButtonGroup::idToggled, this, [this, group, member](int, bool) {
            // The id in the signal is that of the button that toggled, which may be the one going
            // off; the group's checked id is what the job needs, and it is -1 when none is
            // checked.
            const int item = CheckedItem(group);
            ControlChanged([member, item](J& j) { (j.*member).SetItemIndex(item); }, true);
        });
    };
    radios(maskKind_, &J::MaskKind);
    radios(sizeMode_, &J::SizeMode);
    radios(dateMode_, &J::DateMode);
    radios(dateKind_, &J::DateKind);
    radios(calc_, &J::grp_calc);
    // Choosing a mask kind rebuilds the presets from the file of that kind.
    connect(maskKind_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        // A switch toggles two buttons, one off and one on; reacting to the one going on rebuilds
        // the menu once. This also happens when ShowJob shows a job with another mask kind.
        if (on)
            BuildPresetMenu();
    });

    const auto text = [this](QLineEdit* control, std::string J::*member, bool marks) {
        connect(control, &QLineEdit::textChanged, this, [this, member, marks](const QString& t) {
            ControlChanged([member, t](J& j) { j.*member = t.toStdString(); }, marks);
        });
    };
    text(ed_abs_size, &J::ed_abs_size, true);
    text(ed_size_upto, &J::ed_size_upto, true);
    text(ed_size_smaller, &J::ed_size_smaller, true);
    text(ed_range_start, &J::ed_range_start, true);
    text(ed_range_end, &J::ed_range_end, true);
    // File and folder names are bytes: a text shown for them is taken back only when it was edited,
    // so a name that is not valid UTF-8 stays as it was.
    const auto name = [this](QLineEdit* control, std::string J::*member, bool marks) {
        connect(control, &QLineEdit::textChanged, this, [this, member, marks](const QString& t) {
            ControlChanged(
                [member, t](J& j) {
                    // Example: a name with an invalid byte is shown with a replacement character.
                    // Storing the shown text unchanged would write that character into the name
                    // and the file would no longer be found; equal texts therefore leave the bytes
                    // alone.
                    if (PathText(j.*member) != t)
                        j.*member = PathBytes(t);
                },
                marks);
        });
    };
    // Ed_Folder and ed_exclude are input fields for the lists below them, so typing there does not
    // mark the job; adding the entry to its list does. The job's file name does mark it.
    name(Ed_Folder, &J::Ed_Folder, false);
    name(ed_exclude, &J::ed_exclude, false);
    name(Ed_filename, &J::Ed_filename, true);
    // The label follows the description at once.
    connect(ed_description, &QLineEdit::textChanged, this, [this](const QString& t) {
        ControlChanged([t](J& j) { j.SetDescription(t.toStdString()); }, true);
    });

    const auto date = [this](QDateEdit* control, double J::*member) {
        connect(control, &QDateEdit::dateChanged, this, [this, member](const QDate& d) {
            const double day = DateToDayNumber(d);
            ControlChanged([member, day](J& j) { j.*member = day; }, true);
        });
    };
    date(dt_abs, &J::dt_abs);
    date(dt_from, &J::dt_from);
    date(dt_to, &J::dt_to);

    connect(lb_excludes, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = lb_excludes->row(item);
        const bool on = item->checkState() == Qt::Checked;
        // The tick is already shown when this runs. Once the job holds it too, SetEntries finds no
        // difference and does not rebuild the list, so the item that sent the signal is not
        // deleted during its own signal.
        ControlChanged([row, on](J& j) { j.lb_excludes.SetChecked(row, on); }, true);
    });
    // A click on an entry copies it into the field above its list.
    connect(lb_paths, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = lb_paths->row(item);
        // Modify rather than Command: copying an entry into the field is no change worth saving.
        // The row is checked against the job's list, which is what gets indexed.
        model_.Modify([row](J& j) {
            if (row >= 0 && row < static_cast<int>(j.lb_paths.size()))
                j.Ed_Folder = j.lb_paths[static_cast<size_t>(row)];
        });
    });
    connect(lb_files, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = lb_files->row(item);
        // ed_extensions is not part of the job, so the control is set directly; BuAddFilesClick
        // reads it from there.
        if (row >= 0 && row < static_cast<int>(Settings().lb_files.size()))
            ed_extensions->setText(Utf8(Settings().lb_files[static_cast<size_t>(row)]));
    });
    connect(lb_excludes, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = lb_excludes->row(item);
        model_.Modify([row](J& j) {
            if (row >= 0 && row < j.lb_excludes.Count())
                j.ed_exclude = j.lb_excludes[row].Text;
        });
    });

    // For a list the requested position is relative to its viewport, hence the mapping through the
    // viewport and not through the list itself.
    const auto popup = [this](QListWidget* list, QMenu* menu) {
        connect(list, &QListWidget::customContextMenuRequested, this,
                [list, menu](const QPoint& at) { menu->popup(list->viewport()->mapToGlobal(at)); });
    };
    popup(lb_paths, PopFolder);
    popup(lb_files, PopFiles);
    popup(lb_excludes, PopExcludes);

    // The window follows a change of the job from outside, e.g. excludes added by the result window.
    connect(&model_, &JobModel::Changed, this, [this] {
        // During ControlChanged the refresh is left to its own ShowJob call, so one edit does not
        // fill the window twice.
        if (!storing_)
            ShowJob();
    });
    // A switch of the language turns the texts of a job without description into that language;
    // that is no change of the job.
    connect(lang_, &WindowTranslator::languageApplied, this, [this](int language) {
        // Showing the translated description fires its text handler, which sets the modified flag.
        // The old value is kept here and put back at the end, so an edited job stays modified and
        // an unedited one stays unmodified.
        const bool modified = jobModified_;
        model_.Modify([language](J& j) { j.ApplyLanguage(language); });
        const QString format = Utf8(CurrentFormat().ShortDateFormat);
        for (QDateEdit* d : {dt_abs, dt_from, dt_to})
            d->setDisplayFormat(format);
        jobModified_ = modified;
    });

    const auto click = [this](QPushButton* b, void (TJobForm::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    // The page buttons share one handler; the "tag" property of the button pressed selects the
    // page and the info text.
    for (QPushButton* page : {BuPath, BuFiles, BuExcludes, BuCalc, BuExports, BuOptions}) {
        connect(page, &QPushButton::clicked, this, [this, page] { BuPathClick(page); });
        page->installEventFilter(this);
        // Without tracking, a widget reports mouse moves only while a button is held down, and
        // eventFilter would miss plain hovering.
        page->setMouseTracking(true);
    }
    for (QPushButton* b : {BuLoadJob, BuSaveJob, BuStart, BuCancel, BuHelp}) {
        b->installEventFilter(this);
        b->setMouseTracking(true);
    }
    chk_option_folder->installEventFilter(this);
    chk_option_folder->setMouseTracking(true);

    click(BuHelp, &TJobForm::BuHelpClick);
    // Both security help buttons open the topic that BuHelpClick uses for the grp_hashes page.
    connect(BuHelpSecure, &QPushButton::clicked, this, [this] { host_.ShowHelpTopic(this, 10046); });
    connect(BuHelpUnsecure, &QPushButton::clicked, this, [this] { host_.ShowHelpTopic(this, 10046); });
    // BuStartClick returns bool, so its pointer does not fit the void handlers that click() takes.
    connect(BuStart, &QPushButton::clicked, this, [this] { BuStartClick(); });
    click(BuNewJob, &TJobForm::BuNewJobClick);
    click(BuLoadJob, &TJobForm::BuLoadJobClick);
    click(BuSaveJob, &TJobForm::BuSaveJobClick);
    click(BuSearchJobFile, &TJobForm::BuSearchJobFileClick);
    click(BuCancel, &TJobForm::BuCancelClick);
    click(BuSelection, &TJobForm::BuSelectionClick);
    click(BuAddPath, &TJobForm::BuAddPathClick);
    click(BuAddFolder, &TJobForm::BuAddFolderClick);
    click(BuAllLocal, &TJobForm::BuAllLocalClick);
    click(BuRemovable, &TJobForm::BuRemovableClick);
    click(BuAllCD, &TJobForm::BuAllCDClick);
    click(BitBtn1, &TJobForm::BitBtn1Click);
    click(BuAddFiles, &TJobForm::BuAddFilesClick);
    click(BuSearchExclude, &TJobForm::BuSearchExcludeClick);
    click(BuAddExclude, &TJobForm::BuAddExcludeClick);
    connect(BuSetXML, &QPushButton::clicked, this, [this] { host_.ShowPreferencesPage(PreferencesPage::Xml); });
    connect(BuSetPaths, &QPushButton::clicked, this, [this] { host_.ShowPreferencesPage(PreferencesPage::Paths); });

    const auto item = [this](QAction* a, void (TJobForm::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    item(mn_remove_folder, &TJobForm::mn_remove_folderClick);
    item(mn_clearPaths, &TJobForm::mn_clearPathsClick);
    item(mn_remove_file, &TJobForm::mn_remove_fileClick);
    item(Listeleeren1, &TJobForm::Listeleeren1Click);
    item(mn_remove_exclude, &TJobForm::mn_remove_excludeClick);
    item(Listeleeren2, &TJobForm::Listeleeren2Click);
}

// ---- pages, info texts, help --------------------------------------------------------------------

void TJobForm::BuPathClick(QObject* sender) {
    const int tag = sender ? sender->property("tag").toInt() : 0;
    for (QGroupBox* g : {grp_path, grp_files, grp_excludes, grp_Export, grp_hashes, grp_options})
        g->setVisible(g->property("tag").toInt() == tag);
    ShowInfo("ID" + std::to_string(tag));
}

void TJobForm::ShowInfo(const std::string& id) { infomemo->setPlainText(Utf8(LangText(id))); }

// Shows the info text for the control under the mouse. The check box has a fixed text; the buttons
// use their tag. The event is passed on to the base class, so the controls still react to the
// mouse as usual.
bool TJobForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        if (watched == chk_option_folder)
            ShowInfo("ID109");
        else
            ShowInfo("ID" + std::to_string(watched->property("tag").toInt()));
    }
    return QWidget::eventFilter(watched, event);
}

void TJobForm::BuHelpClick() {
    const std::pair<QGroupBox*, int> topics[] = {{grp_hashes, 10046},  {grp_path, 10022},    {grp_excludes, 10030},
                                                 {grp_Export, 10047}, {grp_options, 10048}, {grp_files, 10023}};
    for (const auto& [page, topic] : topics) {
        // isHidden tells whether the page itself was hidden, whatever the state of the window
        // around it. BuPathClick leaves the chosen page unhidden, and its topic is the one opened;
        // with every page hidden nothing happens.
        if (!page->isHidden()) {
            host_.ShowHelpTopic(this, topic);
            return;
        }
    }
}

void TJobForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window; the steps below are meant for the program showing the form.
    if (event->spontaneous())
        return;
    // The page area is never empty: the paths come first.
    if (grp_path->isHidden() && grp_files->isHidden() && grp_excludes->isHidden() && grp_Export->isHidden() &&
        grp_hashes->isHidden() && grp_options->isHidden())
        BuPathClick(BuPath);
    // The value counts as true while it is missing from the registry, so the hint appears on the
    // first show; writing false afterwards keeps it from coming back.
    if (ReadRegBool(RegRoot::CurrentUser, ProgramKey, "VorthaneHint", true)) {
        host_.ShowHintTopic(this, 10062);
        WriteRegBool(RegRoot::CurrentUser, ProgramKey, "VorthaneHint", false);
    }
    // Rebuilt at each show by the program, so changes to the preset files or the language since
    // the last time are picked up.
    BuildPresetMenu();
}

// Hides the window without undoing or saving anything: the job and its modified flag are still
// there at the next show.
void TJobForm::BuCancelClick() {
    hide();
    host_.ShowMainWindow();
}

// ---- list commands ------------------------------------------------------------------------------

void TJobForm::BuAddPathClick() {
    const auto folder = dialogs_->BrowseDir(this);
    if (!folder)
        return;
    const std::string withSlash = AddBackslash(*folder);
    // Just fills the field; the folder joins the search when BuAddFolderClick adds it, or when
    // ValidateJob finds the path list empty.
    model_.Modify([&](J& j) { j.Ed_Folder = withSlash; });
    Ed_Folder->setToolTip(PathText(withSlash));
}

// A text that is not an existing folder is ignored without a message. A folder already in the list
// is added again.
void TJobForm::BuAddFolderClick() {
    const std::string folder = Settings().Ed_Folder;
    if (IsFolder(folder))
        Command([&](J& j) { j.lb_paths.push_back(folder); });
}

// Adds the roots of all drives of one type in a single edit. A drive whose root is not a folder at
// the moment, such as a CD drive without a disc, is left out.
void TJobForm::AddDrives(int driveType) {
    const std::vector<Drive> drives = host_.Drives();
    Command([&](J& j) {
        for (const auto& d : drives)
            if (static_cast<int>(d.Type) == driveType && IsFolder(d.Root))
                j.lb_paths.push_back(d.Root);
    });
}

void TJobForm::BuAllLocalClick() { AddDrives(static_cast<int>(DriveType::Fixed)); }
void TJobForm::BuRemovableClick() { AddDrives(static_cast<int>(DriveType::Removable)); }
void TJobForm::BuAllCDClick() { AddDrives(static_cast<int>(DriveType::CdRom)); }

// Clears the paths at once, while the menu command mn_clearPathsClick asks first.
void TJobForm::BitBtn1Click() {
    Command([](J& j) { j.lb_paths.clear(); });
}

void TJobForm::BuAddFilesClick() {
    const std::string mask = ed_extensions->text().toStdString();
    if (!mask.empty())
        Command([&](J& j) { j.lb_files.push_back(mask); });
}

void TJobForm::BuSearchExcludeClick() {
    const auto folder = dialogs_->BrowseDir(this);
    if (folder)
        model_.Modify([&](J& j) { j.ed_exclude = AddBackslash(*folder); });
}

// An exclude need not exist on disk, unlike a folder added to the paths; only an empty field is
// refused.
void TJobForm::BuAddExcludeClick() {
    const std::string typed = Settings().ed_exclude;
    if (!typed.empty())
        Command([&](J& j) { j.lb_excludes.AddActive(typed); });
}

void TJobForm::mn_remove_folderClick() {
    const int row = lb_paths->currentRow();
    // currentRow is -1 without a current entry, and the upper limit is taken from the job because
    // its vector is what erase works on; an iterator out of range would be undefined behaviour.
    // The other remove commands keep the same rule.
    if (row >= 0 && row < static_cast<int>(Settings().lb_paths.size()))
        Command([row](J& j) { j.lb_paths.erase(j.lb_paths.begin() + row); });
}

void TJobForm::mn_remove_fileClick() {
    const int row = lb_files->currentRow();
    if (row >= 0 && row < static_cast<int>(Settings().lb_files.size()))
        Command([row](J& j) { j.lb_files.erase(j.lb_files.begin() + row); });
}

void TJobForm::mn_remove_excludeClick() {
    const int row = lb_excludes->currentRow();
    if (row >= 0 && row < Settings().lb_excludes.Count())
        Command([row](J& j) { j.lb_excludes.Remove(row); });
}

void TJobForm::mn_clearPathsClick() {
    if (ShowBox(LangText("ID2012"), MsgKind::Confirmation, MsgButton::Yes | MsgButton::No) == mrYes)
        Command([](J& j) { j.lb_paths.clear(); });
}

void TJobForm::Listeleeren1Click() {
    if (ShowBox(LangText("ID2014"), MsgKind::Confirmation, MsgButton::Yes | MsgButton::No) == mrYes)
        Command([](J& j) { j.lb_files.clear(); });
}

void TJobForm::Listeleeren2Click() {
    if (ShowBox(LangText("ID2015"), MsgKind::Confirmation, MsgButton::Yes | MsgButton::No) == mrYes)
        Command([](J& j) { j.lb_excludes.Clear(); });
}

// ---- job files ----------------------------------------------------------------------------------

void TJobForm::BuSaveJobClick() {
    // Runs as a Qt slot, and an exception must not leave a slot for the event loop, so every
    // failure ends in a message here.
    try {
        J job = Settings();
        job.Ed_filename = ResolveJobFileName(job.Ed_filename, JobFolderOrDefault());
        // A description with "[" in it does not become the label. "Photos" is taken over as it
        // stands; "Photos [x]" leaves the label as it was.
        if (!job.ed_description.empty() && job.ed_description.find('[') == std::string::npos)
            job.lbl_description = job.ed_description;
        const JobSaveResult result = WriteJobFile(job);
        switch (result.Status) {
            case JobSaveStatus::NoDescription:
                ShowBox(LangText("ID5049"), MsgKind::Error, ButtonSet(MsgButton::Cancel));
                return;
            case JobSaveStatus::NoFileName:
                ShowBox(LangText("ID5050"), MsgKind::Error, ButtonSet(MsgButton::Cancel));
                return;
            default:
                break;
        }
        // The label and the full file name are shown from here on, whatever the write did.
        model_.Modify([&](J& j) {
            j.Ed_filename = job.Ed_filename;
            j.lbl_description = job.lbl_description;
        });
        if (result.Status == JobSaveStatus::Saved) {
            jobModified_ = false;
            return;
        }
        jobModified_ = true;
        const int text = result.Status == JobSaveStatus::LineBreak ? kJobLineBreak : kJobSaveFailed;
        std::string detail = result.Detail;
        // Puts the detail on one line of the message: each CR and each LF becomes a space, so
        // "a\r\nb" is shown with two spaces between a and b.
        for (char& c : detail)
            if (c == '\r' || c == '\n')
                c = ' ';
        ShowBox(lang_->Ids(text) + "\r\n" + PathText(detail).toStdString(), MsgKind::Error,
                ButtonSet(MsgButton::Cancel));
    } catch (...) {
        // Not saved: the job stays modified, and the user is told so.
        jobModified_ = true;
        ShowBox(lang_->Ids(kJobSaveFailed), MsgKind::Error, ButtonSet(MsgButton::Cancel));
    }
}

// Reads into a separate job and replaces the current one only on success, so a damaged file leaves
// the window unchanged. The current settings are handed to the reader along with today's day
// number. Returns false after the error message.
bool TJobForm::LoadJobFile(const std::string& fileName) {
    std::optional<J> job;
    try {
        job = ReadJobFile(fileName, Settings(), TodayDayNumber());
    } catch (...) {
        job.reset();  // a file that cannot be read is reported as a damaged one
    }
    if (!job) {
        ShowBox(LangText("ID5051"), MsgKind::Error, ButtonSet(MsgButton::Cancel));
        return false;
    }
    model_.Replace(std::move(*job));
    BuPathClick(BuPath);
    // Comes after Replace, because filling the window with the loaded job fires handlers that set
    // the flag.
    jobModified_ = false;
    return true;
}

// Builds the folder job on a copy of the current settings. If MakeFolderJob refuses, the model is
// untouched and false is returned without a message. The new job counts as unmodified, so starting
// it brings no question about saving.
bool TJobForm::NewJobForFolder(const std::string& folder) {
    J job = Settings();
    if (!MakeFolderJob(job, folder))
        return false;
    model_.Replace(std::move(job));
    jobModified_ = false;
    return true;
}

void TJobForm::BuLoadJobClick() {
    const auto file = dialogs_->JobFileDialog(this, JobFolderOrDefault(), false);
    if (file && IsFile(*file))
        LoadJobFile(*file);
}

// The chosen name need not exist yet, unlike in BuLoadJobClick. A name that differs from the one
// shown marks the job modified through the handler of Ed_filename.
void TJobForm::BuSearchJobFileClick() {
    const auto file = dialogs_->JobFileDialog(this, JobFolderOrDefault(), true);
    if (file)
        model_.Modify([&](J& j) { j.Ed_filename = *file; });
}

// Offers to save first, since the next step empties the lists. The job is then reset in part:
// paths, masks and excludes are cleared, MD5 and the folder option are set, and other settings
// such as the size and date filters carry over. Description and file name are asked for last,
// ending on the paths page.
void TJobForm::BuNewJobClick() {
    if (jobModified_ &&
        ShowBox(LangText("ID5048"), MsgKind::Warning, MsgButton::Yes | MsgButton::No) == mrYes)
        BuSaveJobClick();
    Command([](J& j) {
        j.lb_files.clear();
        j.lb_excludes.Clear();
        j.lb_paths.clear();
        j.chk_option_folder = true;
        j.grp_calc.SetItemIndex(J::CalcMd5);
    });
    const std::string description =
        dialogs_->InputBox(this, LangText("ID5021"), LangText("ID5039"), LangText("ID5040"));
    model_.Modify([&](J& j) { j.SetDescription(description); });
    BuSearchJobFileClick();
    BuPathClick(BuPath);
}

// ---- presets ------------------------------------------------------------------------------------

void TJobForm::BuildPresetMenu() {
    // An open menu may be in the middle of handling an event, so its deletion waits for the event
    // loop; a closed one is deleted at once. The submenus and actions belong to the menu and go
    // with it, along with their connections.
    if (popExtensions_->isVisible())
        popExtensions_->deleteLater();
    else
        delete popExtensions_;
    // Created before the folder is checked, so popExtensions_ points to a valid, if empty, menu
    // even when the presets are missing.
    popExtensions_ = new QMenu(lb_files);
    popExtensions_->setObjectName(QStringLiteral("PopExtensions"));
    const std::string folder = PresetFolder(ProgramFolder());
    if (!IsFolder(folder)) {
        ShowBox(LangText("ID2016"), MsgKind::Error, ButtonSet(MsgButton::Cancel));
        return;
    }
    const int language = ActiveLanguage();
    // Kept in a member because PresetItemClick reads the group from the same file again.
    presetFile_ = PresetFileName(folder, language, rd_wildcards->isChecked());
    const QString all = Utf8(PresetAllCaption(language));
    for (const auto& group : ReadPresetGroups(presetFile_)) {
        QMenu* sub = popExtensions_->addMenu(MenuText(group.Name));
        QAction* whole = sub->addAction(all);
        // The caption doubles as the marker by which PresetItemClick recognises the whole-group
        // entry.
        whole->setData(all);
        whole->setProperty("group", Utf8(group.Name));
        sub->addSeparator();
        for (const auto& mask : group.Masks) {
            QAction* a = sub->addAction(MenuText(mask));
            // The data holds the mask as read, while the caption has its "&" doubled: a mask
            // "a&b*" has the caption "a&&b*", which would be wrong in the job's list.
            a->setData(Utf8(mask));
            a->setProperty("group", Utf8(group.Name));
        }
        for (QAction* a : sub->actions())
            if (!a->isSeparator())
                connect(a, &QAction::triggered, this, [this, a] { PresetItemClick(a); });
    }
}

// The point (0, height) of the button puts the menu directly below it, aligned with its left edge.
void TJobForm::BuSelectionClick() { popExtensions_->popup(BuSelection->mapToGlobal(QPoint(0, BuSelection->height()))); }

// Adds one mask, or every mask of a group, to the end of the job's list in a single edit. Choosing
// a group of three masks with two already listed gives five entries; masks already present are not
// filtered out.
void TJobForm::PresetItemClick(QAction* item) {
    jobModified_ = true;
    if (!item)
        return;
    const std::string caption = item->data().toString().toStdString();
    std::vector<std::string> masks;
    if (!IsWholeGroupCaption(caption))
        masks.push_back(caption);
    else
        masks = ReadPresetGroup(presetFile_, item->property("group").toString().toStdString());
    Command([&](J& j) { j.lb_files.insert(j.lb_files.end(), masks.begin(), masks.end()); });
}

// ---- the search ---------------------------------------------------------------------------------

bool TJobForm::ValidateJob() {
    if (Settings().lb_paths.empty()) {
        const std::string folder = Settings().Ed_Folder;
        if (!IsFolder(folder)) {
            ShowBox(LangText("ID5063"), MsgKind::Error, ButtonSet(MsgButton::Cancel));
            BuPathClick(BuPath);
            return false;
        }
        // Taken for this search: no change the user made.
        model_.Modify([&](J& j) { j.lb_paths.push_back(folder); });
    }
    // Asked after the folder was taken over, so a job saved here contains it. Answering no does
    // not stop the search, which runs with the settings as they stand in the window.
    if (jobModified_ &&
        ShowBox(LangText("ID5048"), MsgKind::Warning, MsgButton::Yes | MsgButton::No) == mrYes)
        BuSaveJobClick();
    return true;
}

// Returns false and leaves the window open when ValidateJob refuses the job; true means the job
// was handed to the host.
bool TJobForm::BuStartClick() {
    if (!ValidateJob())
        return false;
    // The search gets its own copy, so later edits in this window cannot change the job it was
    // given.
    const J job = model_.Snapshot();
    hide();
    host_.RunSearch(job);
    return true;
}

}  // namespace tf
