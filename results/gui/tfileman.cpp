/*
 * Offers four ways to get rid of the files checked in the result tree. Trash, plain deletion and
 * wiping share one path: the click handler clears abortFlag_ and passes Run a step for a single
 * file, and Run collects the files, asks, sets the restore point, applies the step through
 * RunOverFiles and reports. Archiving goes round Run and leaves the work to another dialog. The
 * exit button and the run meet in abortFlag_, which the button sets and DialogProgress is given.
 */
#include "results/gui/tfileman.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/trash.h"
#include "results/action_restore_point.h"
#include "results/gui/dialog_progress.h"
#include "results/gui/file_action_host.h"
#include "services/help.h"
#include "services/language.h"
#include "services/qkutils.h"
#include "services/reghelp.h"
#include "services/steplog.h"

namespace tf {

namespace {

// Marks every step log line written here, so that the numbers beside it need to be told apart only
// within this unit.
constexpr const char* kUnit = "fileprog";
constexpr int32_t kSummaryStep = 27810;

// Passes and method of each entry of cb_method.
struct WipeChoice {
    uint8_t Passes;
    uint8_t Method;
    const char* German;
    const char* English;
};
// The row number is the index in cb_method: BuildControls adds one entry a row, LanguageApplied
// names it from the same row and BuWipeClick reads passes and method back by index. A new row
// therefore needs no other change, while the first row is also the choice that FormActivate
// returns to.
constexpr WipeChoice kWipeChoices[] = {
    {1, 1, "Zufallswerte (1 Durchgang)", "Random data (1 pass)"},
    {3, 1, "Zufallswerte (3 Durchgänge)", "Random data (3 passes)"},
    {3, 2, "US DoD 5220-22.M (3 Durchgänge)", "US DoD 5220-22.M (3 passes)"},
    {35, 3, "Gutmann (35 Durchgänge)", "Gutmann (35 passes)"},
};

// The numbered texts are pieces joined without a separator, so their outer spaces count. With 12
// files Confirm builds 45 + "12" + 46, in English "Do you really want delete all 12 selected
// files?". The caption names have to match the object names given to the controls in
// BuildControls.
WindowTexts FilemanTexts() {
    WindowTexts t;
    t.Caption("Tfileman", "Dateien löschen", "Delete files")
        .Caption("lbl_count", "Anzahl selektierter Dateien:", "Total number of selected files:")
        .Caption("BuExplorer", "Ohne Papierkorb löschen", "Delete without Recycle Bin")
        .Caption("Burecycle", "Dateien in den Papierkorb", "Move files into Recycle Bin")
        .Caption("BuArchive", "Dateien komprimieren", "Compress files")
        .Caption("BuWipe", "Sicher überschreiben!", "Sanitize!")
        .Caption("Memo1", "Schnellster Löschvorgang. Dateien für Fortgeschrittene mit passenden Programmen wiederherstellbar.",
                 "Fastest deletion method. Files are recoverable by Recovery Tools.")
        .Caption("Memo2",
                 "Schneller Löschvorgang. Dateien können leicht wiederhergestellt werden. Papierkorb-Größe sollte aber "
                 "groß genug eingestellt sein, sonst droht der Verlust von Teilen der Datensicherung.",
                 "Fast deletion method. Files can be recovered easily by selecting this deleted files in the Recycle "
                 "Bin of Windows. But the size of the Recycle Bin should be big enough to avoid data losses.")
        .Caption("Memo3",
                 "Dateien werden in ein SQX-Archiv verschoben und dabei komprimiert, so dass diese nur einen Teil der "
                 "Ursprungsgröße erreichen. Je nach Einstellung ist ein Entpacker erforderlich.",
                 "Files will be moved and compressed into a SQX archive. Depending on the compression settings an "
                 "decompressor is necessary.")
        .Caption("Memo4",
                 "Sicherstes Löschen mit teils erheblichem zeitlichen Mehraufwand! Für sicherheitsrelevante Bereiche.",
                 "Secure methods, but depending on the method and the number of passes more time for deletion is "
                 "needed. Recommended for security environments.")
        .Caption("sLabel1", "Sichere Methode:", "Secure method:")
        .Caption("Label6", "Durchlauf:", "Pass:")
        .Caption("Label5", "Gesamt:", "Total:")
        .Caption("checksr", "Vor dem Löschen einen Wiederherstellungspunkt unter Windows XP, Vista und ME setzen",
                 "Create restore point (XP, Vista and ME only) before deleting any file")
        .Caption("lbl_explorer", "Bitte warten...", "Please wait...")
        .Caption("BuHelp", "Hilfe", "Help")
        .Caption("BuExit", "Abbrechen", "Cancel")
        .Ids(45, "Wollen Sie wirklich alle ", "Do you really want delete all ")
        .Ids(46, " markierten Dateien löschen ?", " selected files?")
        .Ids(53, "Alle Dateien verarbeitet und ", "All files are processed and ")
        .Ids(54, " Bytes freigeben. Fertig !", " bytes are released. Ready!")
        .Ids(55, "Fehler beim Löschen der Dateien aufgetreten!", "Error when deleting the files!");
    return t;
}

}  // namespace

// The base class gets the same host as fileHost_, which keeps the wider type for the trash and the
// archive dialog.
Tfileman::Tfileman(TfilemanHost& host, QWidget* parent)
    : FileActionDialog(host, "Tfileman", FilemanTexts(), parent), fileHost_(host) {
    // A single border without border icons: the dialog is left through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Has to come before any text is applied, because LanguageApplied uses cb_method_, which is
    // null until the controls exist.
    BuildControls();
    ApplyTexts();
}

Tfileman::~Tfileman() = default;

void Tfileman::BuildControls() {
    BuExplorer_ = MakeButton(this, "BuExplorer");
    Burecycle_ = MakeButton(this, "Burecycle");
    BuArchive_ = MakeButton(this, "BuArchive");
    BuWipe_ = MakeButton(this, "BuWipe");
    MakeRedBold(BuWipe_);

    auto* actions = new QGridLayout;
    actions->setColumnStretch(1, 1);
    actions->setHorizontalSpacing(12);
    const char* memos[] = {"Memo1", "Memo2", "Memo3", "Memo4"};
    QPushButton* buttons[] = {BuExplorer_, Burecycle_, BuArchive_, BuWipe_};
    // Row i joins buttons[i] to memos[i], so both arrays must keep the same order and the length
    // of the loop; a swapped pair would put the wrong warning beside a button.
    for (int i = 0; i < 4; ++i) {
        buttons[i]->setFixedWidth(230);
        buttons[i]->setMinimumHeight(34);
        QLabel* memo = MakeLabel(this, memos[i]);
        memo->setWordWrap(true);
        memo->setFixedWidth(360);
        memo->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        memo->setMargin(4);
        memo->setTextInteractionFlags(Qt::TextSelectableByMouse);
        actions->addWidget(buttons[i], i, 0, Qt::AlignTop);
        actions->addWidget(memo, i, 1);
    }

    cb_method_ = new QComboBox(this);
    cb_method_->setObjectName(QStringLiteral("cb_method"));
    // The entries are added blank and only hold the places; LanguageApplied writes their names, so
    // a change of language leaves the chosen index alone.
    for (size_t i = 0; i < std::size(kWipeChoices); ++i)
        cb_method_->addItem(QString());
    passgauge_ = MakeGauge(this, "passgauge", 14);
    gauge_ = MakeGauge(this, "gauge", 14);
    auto* wipe = new QGridLayout;
    wipe->setColumnStretch(1, 1);
    wipe->addWidget(MakeLabel(this, "sLabel1"), 0, 0);
    wipe->addWidget(cb_method_, 0, 1);
    wipe->addWidget(MakeLabel(this, "Label6"), 1, 0);
    wipe->addWidget(passgauge_, 1, 1);
    wipe->addWidget(MakeLabel(this, "Label5"), 2, 0);
    wipe->addWidget(gauge_, 2, 1);

    checksr_ = MakeCheckBox(this, "checksr");
    // Holds until LoadSettings brings the stored value, whose default is also true.
    checksr_->setChecked(true);
    lbl_explorer_ = MakeLabel(this, "lbl_explorer");
    MakeNavy(lbl_explorer_, true);
    // Keeps its room while hidden, so that the dialog does not jump when it shows.
    QSizePolicy keep = lbl_explorer_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    lbl_explorer_->setSizePolicy(keep);
    lbl_explorer_->hide();

    BuHelp_ = MakeButton(this, "BuHelp");
    BuExit_ = MakeButton(this, "BuExit");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BuHelp_);
    bottom->addStretch();
    bottom->addWidget(lbl_explorer_);
    bottom->addStretch();
    bottom->addWidget(BuExit_);

    auto* main = new QVBoxLayout(this);
    main->addWidget(lbl_count_);
    main->addSpacing(6);
    main->addLayout(actions);
    main->addSpacing(6);
    main->addLayout(wipe);
    main->addWidget(checksr_);
    main->addSpacing(6);
    main->addLayout(bottom);
    // Ties the window to the size its layout asks for, so it grows or shrinks with the texts of a
    // language and the user can't resize it.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // BuExit_ is left out on purpose of the run: its click is the one that sets abortFlag_ and so
    // must stay within reach while files are handled.
    LockDuringRun({BuExplorer_, Burecycle_, BuArchive_, BuWipe_, cb_method_, checksr_});
    connect(Burecycle_, &QPushButton::clicked, this, [this] { BurecycleClick(); });
    connect(BuExplorer_, &QPushButton::clicked, this, [this] { BuExplorerClick(); });
    connect(BuWipe_, &QPushButton::clicked, this, [this] { BuWipeClick(); });
    connect(BuArchive_, &QPushButton::clicked, this, [this] { BuArchiveClick(); });
    connect(BuExit_, &QPushButton::clicked, this, [this] { BuExitClick(); });
    connect(BuHelp_, &QPushButton::clicked, this, [this] { BuHelpClick(); });
}

// The base class goes first, then the entries of cb_method_, which are no captions and so are
// missing from FilemanTexts. The names go through fromUtf8 because the German ones hold umlauts.
void Tfileman::LanguageApplied(int language) {
    FileActionDialog::LanguageApplied(language);
    for (int i = 0; i < cb_method_->count(); ++i) {
        const WipeChoice& c = kWipeChoices[i];
        cb_method_->setItemText(i, QString::fromUtf8(language == LangGerman ? c.German : c.English));
    }
}

// When the host wants no confirmation this returns true without asking, and the action starts at
// once. Otherwise only mrYes lets it go on.
bool Tfileman::Confirm(size_t count) {
    if (!host_.ConfirmFileActions())
        return true;
    const std::string text = Ids(45) + FormatThousandsShown(static_cast<int64_t>(count)) + Ids(46);
    // Nothing happens unless the user says yes; Enter and an unattended run answer Cancel.
    return Message(text, MsgKind::Confirmation, MsgButton::Yes | MsgButton::Cancel, MsgButton::Cancel) == mrYes;
}

// Carries a whole action from the question to the closing box, and returns only when it is over;
// the steps may therefore capture their caller's locals by reference. The wipe flag decides about
// the log lines and the "please wait" label, while what happens to a file lies in the step alone.
void Tfileman::Run(bool wipe, const Step& step) {
    // The files are taken as they are marked now, so that the count confirmed is the count acted on.
    const std::vector<MarkedFile> files = CollectMarkedFiles(host_.Tree());
    if (!Confirm(files.size()))
        return;
    SetBusy(true);
    ActionReport report;
    try {
        if (wipe)
            WriteStepLog(kUnit, 10, "Wiping of files called and confirmed");
        StartRestorePoint();
        // The gauge counts files. The maximum is at least 1 because a QProgressBar with the range
        // 0 to 0 shows an endless busy bar: no files give 0 to 1, 250 files give 0 to 250.
        gauge_->setRange(0, std::max<int>(1, static_cast<int>(files.size())));
        gauge_->setValue(0);
        if (wipe) {
            WriteStepLog(kUnit, 24, "Return from system point check");
            WriteStepLog(kUnit, 25, "-");
        } else {
            lbl_explorer_->show();
            // Draws the label at once; show() alone would leave it to the event loop, which may
            // not get a turn before the first file.
            lbl_explorer_->repaint();
        }
        DialogProgress progress(host_, gauge_, DialogProgress::Scale::Files, abortFlag_, passgauge_);
        // RunOverFiles wants a step with one argument, so the lambda adds the second: the same
        // progress object serves the loop over the files and, as WipeListener, the passes within
        // one file.
        report = RunOverFiles(host_.Tree(), files, progress, [&](const MarkedFile& f) { return step(f, progress); });
        if (wipe)
            WriteStepLog(kUnit, 26, "-");
    } catch (...) {
        // If RunOverFiles threw, its result was never assigned, so the report keeps its starting
        // values apart from End.
        report.End = RunEnd::Failed;
        if (wipe)
            WriteStepLog(kUnit, 31, "Error: Unexpected End");
    }
    // From here on the steps are the same for a finished, a stopped and a failed run: the restore
    // point that was started gets its finish and the dialog is released before the closing box
    // comes up.
    lbl_explorer_->hide();
    gauge_->setValue(gauge_->maximum());
    FinishRestorePoint();
    if (wipe) {
        WriteStepLog(kUnit, 27, "Check whether restart is required or not");
        WriteStepLog(kUnit, 48, "Show status of freed space");
    }
    SetBusy(false);
    // Comes after the run, since handled files have had their nodes disabled and the selection
    // shown before no longer holds.
    host_.UpdateSelectionInfo(kSummaryStep);
    // The byte count comes from the report, so it covers what was handled and not what was marked.
    const RunTexts texts{Ids(53) + FormatThousandsShown(report.HandledBytes) + Ids(54), Ids(55), kUnit, 9,
                         "not deleted", true};
    ReportRun(report, files.size(), texts);
}

void Tfileman::DeleteCheckedFiles(bool recycle) {
    if (Running())
        return;
    // Neither Run nor BuExitClick clears the flag, so without this line a run stopped earlier
    // would leave it set for the next one.
    abortFlag_ = false;
    FileLayer& layer = host_.Files();
    Trash& trash = fileHost_.RecycleBin();
    // A file the trash refuses stays where it is: it is never deleted instead.
    Run(false, [&](const MarkedFile& f, WipeListener&) {
        return recycle ? TrashFile(layer, trash, f) : DeleteFile(layer, f);
    });
}

void Tfileman::BuWipeClick() {
    if (Running())
        return;
    abortFlag_ = false;
    WriteStepLog(kUnit, 23, "Wipe method called");
    // currentIndex is -1 when no entry is chosen, which becomes 0; the upper bound is 3 with the
    // four rows of the table.
    const int index = std::clamp(cb_method_->currentIndex(), 0, static_cast<int>(std::size(kWipeChoices)) - 1);
    // Taken before Run asks its question. A box that closes can activate the dialog again, and
    // while no run goes on that sets cb_method_ back to the first entry; read later, the choice
    // could be lost.
    const WipeChoice choice = kWipeChoices[index];
    // The maximum comes from WipePassCount, which gets the method as well as the passes, so it
    // need not equal choice.Passes.
    passgauge_->setRange(0, WipePassCount(choice.Passes, choice.Method));
    SecureWipe wiper(host_.Files());
    // Done once before the run, whichever method was chosen; the one wiper then serves all files.
    wiper.InitGutmannPatterns();
    Run(true, [&](const MarkedFile& f, WipeListener& listener) {
        // Gauge and counter start over for each file, while gauge_ goes on over the whole run.
        passgauge_->setValue(0);
        uint8_t passCounter = 0;
        const WipeOutcome wiped =
            wiper.WipeFile(f.Path, choice.Passes, choice.Method, passCounter, &f.Record, &listener);
        // Only WipeDone counts as handled. With other codes the result carries the cause, the
        // system error and the temporary name, for the report at the end.
        if (wiped.Code == WipeDone)
            return FileResult::Done();
        return FileResult::Fail(wiped.Failure, wiped.Error, wiped.TempName);
    });
}

// Has no question, no busy state and no report of its own. The restore point is finished as soon
// as ShowArchiveDialog returns, so it spans the archiving only as long as that call lasts until
// the archive dialog is done. Afterwards this dialog hides too.
void Tfileman::BuArchiveClick() {
    if (Running())
        return;
    abortFlag_ = false;
    WriteStepLog(kUnit, 32, "Move files into archive");
    StartRestorePoint();
    repaint();
    gauge_->setValue(0);
    WriteStepLog(kUnit, 33, "Display compression dialog");
    fileHost_.ShowArchiveDialog(this);
    FinishRestorePoint();
    hide();
}

// During a run the window has to stay, because Run still moves its gauges and ends with a box; a
// further click after the run hides it.
void Tfileman::BuExitClick() {
    if (Running()) {
        abortFlag_ = true;
        return;
    }
    hide();
}

void Tfileman::BuHelpClick() { host_.ShowHelpTopic(this, HelpTopicDelete); }

// The first entry is the single random pass. SaveSettings doesn't store the method, so a longer
// one has to be picked anew each time.
void Tfileman::FormActivate() { cb_method_->setCurrentIndex(0); }

// The tf:: is needed: inside the class the member of the same name hides the free function. The
// tick is read at each call, so it should not change between start and finish.
void Tfileman::StartRestorePoint() { tf::StartRestorePoint(checksr_->isChecked(), host_.Restore(), kUnit, 11); }

void Tfileman::FinishRestorePoint() { tf::FinishRestorePoint(checksr_->isChecked(), host_.Restore(), kUnit); }

void Tfileman::LoadSettings() { checksr_->setChecked(ReadRegBool(RegRoot::CurrentUser, ProgramKey, "SRForDelete", true)); }

void Tfileman::SaveSettings() { WriteRegBool(RegRoot::CurrentUser, ProgramKey, "SRForDelete", checksr_->isChecked()); }

// Run leaves gauge_ at its maximum, so a dialog shown again would otherwise open with a full bar.
void Tfileman::Shown() {
    passgauge_->setValue(0);
    gauge_->setValue(0);
}

// Resets the wipe method on activation, but not during a run, when boxes may come and go over the
// dialog. The event goes on to the base class in either case.
bool Tfileman::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !Running())
        FormActivate();
    return FileActionDialog::event(event);
}

}  // namespace tf
