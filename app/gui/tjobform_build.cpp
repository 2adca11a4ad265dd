// The job window's controls and their places.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/gui/tjobform.h"
#include "app/job/job_file.h"

namespace tf {

namespace {

// The names passed here are plain ASCII literals, so reading them as Latin-1 gives the same text.
QString Name(const char* name) { return QString::fromLatin1(name); }

// Sets the object name and hands back the same pointer in its own type, so that creating a widget,
// naming it and storing it in a typed member fit in one expression. The name is the key for
// lookups such as findChild, so changing a literal breaks such lookups without a compile error.
template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(Name(name));
    return widget;
}

// The tag is a dynamic property, because QPushButton declares none of that name: a misspelt key
// would compile and simply read back as an invalid value. Buttons that choose no page keep 0,
// which lies outside the page tags 100 to 105.
QPushButton* Button(QWidget* parent, const char* name, int tag = 0) {
    auto* b = Named(new QPushButton(parent), name);
    b->setProperty("tag", tag);
    return b;
}

QCheckBox* Check(QWidget* parent, const char* name) { return Named(new QCheckBox(parent), name); }
QRadioButton* Radio(QWidget* parent, const char* name) { return Named(new QRadioButton(parent), name); }
QLineEdit* Edit(QWidget* parent, const char* name) { return Named(new QLineEdit(parent), name); }
QLabel* Label(QWidget* parent, const char* name) { return Named(new QLabel(parent), name); }

// Limits the picker to the first and last day number that the job file code defines. Qt brings a
// date set beyond these limits to the nearer end, so the control can show a different day from the
// one it was given.
QDateEdit* DatePicker(QWidget* parent, const char* name) {
    auto* d = Named(new QDateEdit(parent), name);
    d->setCalendarPopup(true);
    d->setDateRange(DayNumberToDate(kFirstDayNumber), DayNumberToDate(kLastDayNumber));
    return d;
}

// With this policy a right click only emits customContextMenuRequested. The menus built for the
// lists do not open by themselves; a handler of that signal has to pop them up.
QListWidget* List(QWidget* parent, const char* name) {
    auto* l = Named(new QListWidget(parent), name);
    l->setContextMenuPolicy(Qt::CustomContextMenu);
    return l;
}

// Numbers the buttons by their place in the braces, starting at 0, and makes them exclude each
// other, which is the default of QButtonGroup. The order is therefore part of the meaning:
// swapping two buttons swaps the ids that checkedId() reports and button(id) expects. The group
// belongs to the owner, while the buttons stay children of their own parents.
QButtonGroup* Group(QObject* owner, std::initializer_list<QAbstractButton*> buttons) {
    auto* g = new QButtonGroup(owner);
    int id = 0;
    for (QAbstractButton* b : buttons)
        g->addButton(b, id++);
    return g;
}

// The action is created as a child of the menu because addAction does not take ownership of an
// existing action; this way it is deleted together with the menu.
QAction* MenuItem(QMenu* menu, const char* name) {
    auto* a = Named(new QAction(menu), name);
    menu->addAction(a);
    return a;
}

}  // namespace

// Builds the whole widget tree, once per window, since a widget accepts only one layout. The page
// boxes come first, then the page builders that fill them, then the job group below. Nearly all
// captions stay empty here and no handler is connected. Every control ends up as a descendant of
// the form, which deletes it, so the member pointers do not own anything.
void TJobForm::BuildControls() {
    setObjectName(Name("TJobForm"));
    // One size for every page, so the buttons stay where they are when the page changes.
    setFixedSize(744, 539);
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(Label(this, "lbl_current"));
    lbl_description = Label(this, "lbl_description");
    lbl_description->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    // A label by default guesses whether its text is rich text. Plain text makes a string with
    // angle brackets appear as it was typed.
    lbl_description->setTextFormat(Qt::PlainText);
    // The stretch of 1 gives the description all the width that the label before it does not need.
    top->addWidget(lbl_description, 1);
    root->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    BuPath = Button(this, "BuPath", 100);
    BuFiles = Button(this, "BuFiles", 101);
    BuExcludes = Button(this, "BuExcludes", 102);
    // The tags do not follow the order on screen: this button has 104 but stands above the one
    // with 103. What counts is that a button's tag equals that of its page box, here grp_hashes.
    BuCalc = Button(this, "BuCalc", 104);
    BuExports = Button(this, "BuExports", 103);
    BuOptions = Button(this, "BuOptions", 105);
    for (QPushButton* b : {BuPath, BuFiles, BuExcludes, BuCalc, BuExports, BuOptions}) {
        b->setFixedSize(169, 41);
        left->addWidget(b);
    }
    // Takes up the spare height, so the page buttons stay together at the top and the help button
    // sits at the bottom.
    left->addStretch(1);
    BuHelp = Button(this, "BuHelp");
    BuHelp->setFixedWidth(169);
    left->addWidget(BuHelp);
    middle->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* pages = new QGridLayout;
    // The boxes must exist before the page builders run, because each builder installs its layout
    // in one of them. Each tag has to match that of one button on the left: 100 for BuPath, 101
    // for BuFiles, and so on.
    grp_path = Named(new QGroupBox(this), "grp_path");
    grp_path->setProperty("tag", 100);
    grp_files = Named(new QGroupBox(this), "grp_files");
    grp_files->setProperty("tag", 101);
    grp_excludes = Named(new QGroupBox(this), "grp_excludes");
    grp_excludes->setProperty("tag", 102);
    grp_Export = Named(new QGroupBox(this), "grp_Export");
    grp_Export->setProperty("tag", 103);
    grp_hashes = Named(new QGroupBox(this), "grp_hashes");
    grp_hashes->setProperty("tag", 104);
    grp_options = Named(new QGroupBox(this), "grp_options");
    grp_options->setProperty("tag", 105);
    // One page area: the pages lie on top of each other and only the chosen one is visible.
    for (QGroupBox* g : {grp_path, grp_files, grp_excludes, grp_Export, grp_hashes, grp_options}) {
        pages->addWidget(g, 0, 0);
        // An explicitly hidden child stays hidden when its window is shown, so no page is visible
        // until some code shows one.
        g->hide();
    }
    BuildPathPage();
    BuildFilesPage();
    BuildExcludesPage();
    BuildHashesPage();
    BuildExportsPage();
    BuildOptionsPage();
    right->addLayout(pages, 1);
    infomemo = Named(new QPlainTextEdit(this), "infomemo");
    infomemo->setReadOnly(true);
    infomemo->setStyleSheet(QStringLiteral("color: navy;"));
    // The cap keeps the text box from taking height from the page area, which has the stretch.
    infomemo->setMaximumHeight(80);
    right->addWidget(infomemo);
    middle->addLayout(right, 1);
    root->addLayout(middle, 1);

    // Unlike the page builders, this one creates its own group box, so it has to run before
    // grp_jobs is added to the layout; until then the pointer is null.
    BuildJobGroup();
    root->addWidget(grp_jobs);
}

// Giving the box to the layout's constructor installs the layout in it. The grid has three
// columns: label, edit and button share the first row, while the list, the check box and the row
// of drive buttons span all three.
void TJobForm::BuildPathPage() {
    auto* g = new QGridLayout(grp_path);
    g->addWidget(Label(grp_path, "lbl_folder"), 0, 0);
    Ed_Folder = Edit(grp_path, "Ed_Folder");
    g->addWidget(Ed_Folder, 0, 1);
    BuAddPath = Button(grp_path, "BuAddPath");
    g->addWidget(BuAddPath, 0, 2);
    BuAddFolder = Button(grp_path, "BuAddFolder");
    g->addWidget(BuAddFolder, 1, 2);
    lb_paths = List(grp_path, "lb_paths");
    g->addWidget(lb_paths, 2, 0, 1, 3);
    chk_recursive = Check(grp_path, "chk_recursive");
    g->addWidget(chk_recursive, 3, 0, 1, 3);
    auto* drives = new QHBoxLayout;
    BuAllLocal = Button(grp_path, "BuAllLocal");
    BuRemovable = Button(grp_path, "BuRemovable");
    BuAllCD = Button(grp_path, "BuAllCD");
    BitBtn1 = Button(grp_path, "BitBtn1");
    for (QPushButton* b : {BuAllLocal, BuRemovable, BuAllCD, BitBtn1})
        drives->addWidget(b);
    g->addLayout(drives, 4, 0, 1, 3);

    // The list as parent only settles who deletes the menu; it does not make the menu appear on a
    // right click in the list.
    PopFolder = Named(new QMenu(lb_paths), "PopFolder");
    mn_remove_folder = MenuItem(PopFolder, "mn_remove_folder");
    PopFolder->addSeparator();
    mn_clearPaths = MenuItem(PopFolder, "mn_clearPaths");
}

// Fills the page with one check box above four tabs for pattern, attributes, size and date. The
// tab pages are created without a parent, and addTab hands them over to the tab widget. Their
// titles start out empty.
void TJobForm::BuildFilesPage() {
    auto* v = new QVBoxLayout(grp_files);
    chk_files_all = Check(grp_files, "chk_files_all");
    v->addWidget(chk_files_all);
    pg_files = Named(new QTabWidget(grp_files), "pg_files");
    v->addWidget(pg_files, 1);

    auto* pattern = Named(new QWidget, "tab_pattern");
    auto* pg = new QGridLayout(pattern);
    pg->addWidget(Label(pattern, "lbl_files"), 0, 0, 1, 3);
    lb_files = List(pattern, "lb_files");
    // Three columns of masks, filled top to bottom.
    lb_files->setFlow(QListView::TopToBottom);
    lb_files->setWrapping(true);
    // The default mode lays the items out only once. Adjust does it again whenever the list
    // changes size, so the columns always fit the current height.
    lb_files->setResizeMode(QListView::Adjust);
    // Every mask gets a cell of this size, whatever its length. Three columns need 3 x 150 = 450
    // pixels, which fits beside the buttons: 744 - 169 leaves 575 before margins and frames.
    lb_files->setGridSize(QSize(150, 18));
    pg->addWidget(lb_files, 1, 0, 1, 3);
    pg->addWidget(Label(pattern, "lbl_extensions"), 2, 0);
    ed_extensions = Edit(pattern, "ed_extensions");
    pg->addWidget(ed_extensions, 2, 1);
    BuAddFiles = Button(pattern, "BuAddFiles");
    pg->addWidget(BuAddFiles, 2, 2);
    BuSelection = Button(pattern, "BuSelection");
    pg->addWidget(BuSelection, 3, 2);
    rd_wildcards = Radio(pattern, "rd_wildcards");
    rd_regular = Radio(pattern, "rd_regular");
    pg->addWidget(rd_wildcards, 3, 0, 1, 2);
    pg->addWidget(rd_regular, 4, 0, 1, 2);
    // Ids: 0 for wildcards, 1 for regular.
    maskKind_ = Group(this, {rd_wildcards, rd_regular});
    pg_files->addTab(pattern, QString());

    auto* attributes = Named(new QWidget, "tab_attributes");
    auto* av = new QVBoxLayout(attributes);
    chk_files_UseAttr = Check(attributes, "chk_files_UseAttr");
    chk_files_hidden = Check(attributes, "chk_files_hidden");
    chk_files_system = Check(attributes, "chk_files_system");
    chk_files_readonly = Check(attributes, "chk_files_readonly");
    chk_files_archive = Check(attributes, "chk_files_archive");
    chk_files_compressed = Check(attributes, "chk_files_compressed");
    for (QCheckBox* c : {chk_files_UseAttr, chk_files_hidden, chk_files_system, chk_files_readonly, chk_files_archive,
                         chk_files_compressed})
        av->addWidget(c);
    av->addStretch(1);
    pg_files->addTab(attributes, QString());

    auto* size = Named(new QWidget, "tab_size");
    auto* sg = new QGridLayout(size);
    chk_files_UseSizes = Check(size, "chk_files_UseSizes");
    // Spans five columns because the range row is the widest: radio button, start, "to" label, end
    // and unit. The other rows use only the first three.
    sg->addWidget(chk_files_UseSizes, 0, 0, 1, 5);
    chk_files_sizeabs = Radio(size, "chk_files_sizeabs");
    chk_files_sizeupto = Radio(size, "chk_files_sizeupto");
    chk_files_size_smaller = Radio(size, "chk_files_size_smaller");
    chk_files_sizerange = Radio(size, "chk_files_sizerange");
    ed_abs_size = Edit(size, "ed_abs_size");
    ed_size_upto = Edit(size, "ed_size_upto");
    ed_size_smaller = Edit(size, "ed_size_smaller");
    ed_range_start = Edit(size, "ed_range_start");
    ed_range_end = Edit(size, "ed_range_end");
    sg->addWidget(chk_files_sizeabs, 1, 0);
    sg->addWidget(ed_abs_size, 1, 1);
    sg->addWidget(Label(size, "lbl_abs_unit"), 1, 2);
    sg->addWidget(chk_files_sizeupto, 2, 0);
    sg->addWidget(ed_size_upto, 2, 1);
    sg->addWidget(Label(size, "lbl_upto_unit"), 2, 2);
    sg->addWidget(chk_files_size_smaller, 3, 0);
    sg->addWidget(ed_size_smaller, 3, 1);
    sg->addWidget(Label(size, "lbl_smaller_unit"), 3, 2);
    sg->addWidget(chk_files_sizerange, 4, 0);
    sg->addWidget(ed_range_start, 4, 1);
    sg->addWidget(Label(size, "lbl_range_to"), 4, 2);
    sg->addWidget(ed_range_end, 4, 3);
    sg->addWidget(Label(size, "lbl_range_unit"), 4, 4);
    // Row 5 holds nothing; it takes the spare height so that the rows above stay close together.
    sg->setRowStretch(5, 1);
    // Ids from 0 to 3 in this order, so the range choice is 3.
    sizeMode_ = Group(this, {chk_files_sizeabs, chk_files_sizeupto, chk_files_size_smaller, chk_files_sizerange});
    pg_files->addTab(size, QString());

    auto* date = Named(new QWidget, "tab_date");
    auto* dg = new QGridLayout(date);
    chk_files_UseDates = Check(date, "chk_files_UseDates");
    dg->addWidget(chk_files_UseDates, 0, 0, 1, 4);
    rd_date_abs = Radio(date, "rd_date_abs");
    dt_abs = DatePicker(date, "dt_abs");
    rd_date_range = Radio(date, "rd_date_range");
    dt_from = DatePicker(date, "dt_from");
    dt_to = DatePicker(date, "dt_to");
    dg->addWidget(rd_date_abs, 1, 0);
    dg->addWidget(dt_abs, 1, 1);
    dg->addWidget(rd_date_range, 2, 0);
    dg->addWidget(dt_from, 2, 1);
    dg->addWidget(Label(date, "lbl_date_to"), 2, 2);
    dg->addWidget(dt_to, 2, 3);
    rd_access = Radio(date, "rd_access");
    rd_change = Radio(date, "rd_change");
    dg->addWidget(rd_access, 3, 0, 1, 4);
    dg->addWidget(rd_change, 4, 0, 1, 4);
    dg->setRowStretch(5, 1);
    // All four radio buttons have the same parent, and Qt would treat them as one exclusive set if
    // they were in no group. Two groups let the user pick a single date or a range independently
    // of access or change.
    dateMode_ = Group(this, {rd_date_abs, rd_date_range});
    dateKind_ = Group(this, {rd_access, rd_change});
    pg_files->addTab(date, QString());

    PopFiles = Named(new QMenu(lb_files), "PopFiles");
    mn_remove_file = MenuItem(PopFiles, "mn_remove_file");
    PopFiles->addSeparator();
    Listeleeren1 = MenuItem(PopFiles, "Listeleeren1");
}

// The upper box holds the entry for a new exclude. The list below has the stretch, so it gets the
// height that remains.
void TJobForm::BuildExcludesPage() {
    auto* v = new QVBoxLayout(grp_excludes);
    auto* add = Named(new QGroupBox(grp_excludes), "grp_newexclude");
    auto* ag = new QGridLayout(add);
    ag->addWidget(Label(add, "lbl_exclude"), 0, 0);
    ed_exclude = Edit(add, "ed_exclude");
    ag->addWidget(ed_exclude, 0, 1);
    BuSearchExclude = Button(add, "BuSearchExclude");
    ag->addWidget(BuSearchExclude, 0, 2);
    BuAddExclude = Button(add, "BuAddExclude");
    ag->addWidget(BuAddExclude, 1, 1, 1, 2);
    v->addWidget(add);
    lb_excludes = List(grp_excludes, "lb_excludes");
    v->addWidget(lb_excludes, 1);

    PopExcludes = Named(new QMenu(lb_excludes), "PopExcludes");
    mn_remove_exclude = MenuItem(PopExcludes, "mn_remove_exclude");
    PopExcludes->addSeparator();
    Listeleeren2 = MenuItem(PopExcludes, "Listeleeren2");
}

// Builds two tabs, of which only the first is shown. The controls on the hidden second tab exist
// all the same, so code can set and read them through their members.
void TJobForm::BuildHashesPage() {
    auto* v = new QVBoxLayout(grp_hashes);
    pg_hashes = Named(new QTabWidget(grp_hashes), "pg_hashes");
    v->addWidget(pg_hashes);

    auto* secure = Named(new QWidget, "tab_secure");
    auto* sv = new QVBoxLayout(secure);
    grp_calc = Named(new QGroupBox(secure), "grp_calc");
    auto* cv = new QVBoxLayout(grp_calc);
    // No member keeps these three pointers. Later code reaches the buttons through calc_ or by the
    // object names grp_calc_item0 to grp_calc_item2.
    QRadioButton* items[3];
    const char* const captions[] = {"CRC-32 (32 bit)", "MD5 (128 bit)", "SHA-1 (160 bit)"};
    for (int i = 0; i < 3; ++i) {
        items[i] = new QRadioButton(QString::fromLatin1(captions[i]), grp_calc);
        items[i]->setObjectName(QStringLiteral("grp_calc_item%1").arg(i));
        cv->addWidget(items[i]);
    }
    // The ids equal the caption indexes: 0 is CRC-32, 1 is MD5 and 2 is SHA-1. A new entry put
    // anywhere but at the end would change the meaning of the ids after it.
    calc_ = Group(this, {items[0], items[1], items[2]});
    sv->addWidget(grp_calc);
    chk_use_vorthane = Check(secure, "chk_use_vorthane");
    // Works on a copy of the widget's own font, so family and size stay as they are and only the
    // weight changes.
    QFont bold = chk_use_vorthane->font();
    bold.setBold(true);
    chk_use_vorthane->setFont(bold);
    chk_b2b = Check(secure, "chk_b2b");
    chk_use_secure = Check(secure, "chk_use_secure");
    BuHelpSecure = Button(secure, "BuHelpSecure");
    // The list type is spelled out because the pointers differ in type; a bare brace list of check
    // boxes and a button has no common type to deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{chk_use_vorthane, chk_b2b, chk_use_secure, BuHelpSecure})
        sv->addWidget(w);
    sv->addStretch(1);
    pg_hashes->addTab(secure, QString());

    auto* unsecure = Named(new QWidget, "tab_unsecure");
    auto* uv = new QVBoxLayout(unsecure);
    chk_use_unsecure = Check(unsecure, "chk_use_unsecure");
    uv->addWidget(chk_use_unsecure);
    auto* criteria = Named(new QGroupBox(unsecure), "grp_criteria");
    auto* crv = new QVBoxLayout(criteria);
    chk_filename_noext = Check(criteria, "chk_filename_noext");
    chk_filename_ext = Check(criteria, "chk_filename_ext");
    chk_filesize = Check(criteria, "chk_filesize");
    chk_filedate = Check(criteria, "chk_filedate");
    for (QCheckBox* c : {chk_filename_noext, chk_filename_ext, chk_filesize, chk_filedate})
        crv->addWidget(c);
    uv->addWidget(criteria);
    BuHelpUnsecure = Button(unsecure, "BuHelpUnsecure");
    uv->addWidget(BuHelpUnsecure);
    uv->addStretch(1);
    // This must remain the second tab added, because it is hidden by its index, 1. A tab inserted
    // before it would be hidden in its place.
    pg_hashes->addTab(unsecure, QString());
    // Its controls are set only by a job file.
    pg_hashes->setTabVisible(1, false);
}

void TJobForm::BuildExportsPage() {
    auto* v = new QVBoxLayout(grp_Export);
    chk_export_auto = Check(grp_Export, "chk_export_auto");
    BuSetXML = Button(grp_Export, "BuSetXML");
    BuSetPaths = Button(grp_Export, "BuSetPaths");
    // The order in the braces is the order from top to bottom, as the layout appends each widget.
    for (QWidget* w : std::initializer_list<QWidget*>{chk_export_auto, BuSetXML, BuSetPaths})
        v->addWidget(w);
    v->addStretch(1);
}

// Two check boxes at the top of the page; the stretch after them keeps them from spreading over
// its height.
void TJobForm::BuildOptionsPage() {
    auto* v = new QVBoxLayout(grp_options);
    chk_option_autoshutdown = Check(grp_options, "chk_option_autoshutdown");
    chk_option_folder = Check(grp_options, "chk_option_folder");
    v->addWidget(chk_option_autoshutdown);
    v->addWidget(chk_option_folder);
    v->addStretch(1);
}

// Creates the box that stays below the pages whichever of them is chosen. It has no page tag and
// is not hidden. Its grid has three columns, so the description edit spans two of them, while the
// file name edit leaves the third to the browse button.
void TJobForm::BuildJobGroup() {
    grp_jobs = Named(new QGroupBox(this), "grp_jobs");
    auto* g = new QGridLayout(grp_jobs);
    g->addWidget(Label(grp_jobs, "lbl_desc"), 0, 0);
    ed_description = Edit(grp_jobs, "ed_description");
    g->addWidget(ed_description, 0, 1, 1, 2);
    g->addWidget(Label(grp_jobs, "lbl_filename"), 1, 0);
    Ed_filename = Edit(grp_jobs, "Ed_filename");
    g->addWidget(Ed_filename, 1, 1);
    BuSearchJobFile = Button(grp_jobs, "BuSearchJobFile");
    // One of the few captions set in code; it has no words to translate.
    BuSearchJobFile->setText(QStringLiteral("..."));
    g->addWidget(BuSearchJobFile, 1, 2);
    auto* buttons = new QHBoxLayout;
    BuNewJob = Button(grp_jobs, "BuNewJob");
    BuLoadJob = Button(grp_jobs, "BuLoadJob");
    BuSaveJob = Button(grp_jobs, "BuSaveJob");
    BuCancel = Button(grp_jobs, "BuCancel");
    BuStart = Button(grp_jobs, "BuStart");
    QFont bold = BuStart->font();
    bold.setBold(true);
    BuStart->setFont(bold);
    for (QPushButton* b : {BuNewJob, BuLoadJob, BuSaveJob, BuCancel, BuStart})
        buttons->addWidget(b);
    g->addLayout(buttons, 2, 0, 1, 3);
}

}  // namespace tf
