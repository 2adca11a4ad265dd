/*
 * Lets the user choose how the marked files of the result tree are packed into an archive, and
 * runs the packing. A click on the pack button freezes the controls into BackupOptions, counts the
 * marked files, asks its questions, collects paths with snapshots, hands them to PackAsSqx and
 * carries the outcome back to the name field and the tree. Two small adapters let the packing code
 * and the archive chooser reach the dialog's host, progress window and controls. The host's abort
 * flag ties this together: Esc sets it, each run clears it first, and collecting checks it at
 * every node. Settings are loaded on construction and saved whenever the dialog hides.
 */
#include "results/gui/tzip_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <sys/stat.h>

#include "platform/message_service.h"
#include "results/archive/archive_dialog_logic.h"
#include "results/archive/archive_dialog_texts.h"
#include "results/archive/sqx_options.h"
#include "results/gui/named_controls.h"
#include "results/gui/tcompprog.h"
#include "results/gui/tzipform.h"
#include "results/result_tree.h"
#include "services/gui/show_centered.h"
#include "services/gui/path_text.h"
#include "services/gui/window_translator.h"
#include "services/help.h"
#include "services/language.h"
#include "services/steplog.h"

namespace tf {

namespace {

// Marks this dialog's step-log lines; step 1 is a failed loading of the settings, step 2 a failed
// packing run.
constexpr const char* kUnit = "zipdlg";


}  // namespace

// The packing runs' view of the program: the shared progress window and the dialog's host.
class Tzip_dlg::Host final : public BackupHost {
public:
    // The clock has to run before the first ProcessMessages, because elapsed() of a QElapsedTimer
    // that was never started is undefined.
    explicit Host(Tzip_dlg& dlg) : dlg_(dlg) { pump_.start(); }

    PackProgress& Progress() override { return dlg_.progress_; }
    MessageService& Messages() override { return dlg_.host_.Messages(); }
    // The library calls back for every few kilobytes; letting events run more often than every
    // few milliseconds would cost more than the packing.
    void ProcessMessages() override {
        // Calls 5, 12 and 21 ms after the last restart run events only at the third. Events
        // handled here can do anything the user can do, including Esc or replacing the tree, so
        // callers must check their state again afterwards.
        if (pump_.elapsed() >= 20) {
            QCoreApplication::processEvents();
            // Restarted after the events have run, so the time their handlers took does not count
            // towards the next 20 ms.
            pump_.restart();
        }
    }
    std::atomic<bool>& AbortFlag() override { return dlg_.host_.AbortFlag(); }
    std::string SqxLibraryPath() override { return dlg_.host_.SqxLibraryPath(); }
    PowerOff& Power() override { return dlg_.host_.Power(); }
    void CloseProgram() override { dlg_.host_.CloseProgram(); }

private:
    Tzip_dlg& dlg_;
    QElapsedTimer pump_;
};

// Puts the chooser's result straight into the name field, from where Options() and Settings() read
// it; the field is the only place that holds the archive name between runs.
class Tzip_dlg::ChooserHost final : public ArchiveChooserHost {
public:
    explicit ChooserHost(Tzip_dlg& dlg) : dlg_(dlg) {}
    void SetArchiveFileName(const std::string& path) override { dlg_.editzipfile_->setText(PathText(path)); }
    MessageService& Messages() override { return dlg_.host_.Messages(); }
    void ShowHelpTopic(QWidget* window, int topic) override { dlg_.host_.ShowHelpTopic(window, topic); }

private:
    Tzip_dlg& dlg_;
};

// The order matters: the controls must exist before they are translated, and the speed list must
// be filled before ApplySettings, which checks the stored index against the number of entries. The
// two adapters only store the reference to the dialog here, so they may be made before it is
// complete.
Tzip_dlg::Tzip_dlg(ArchiveDialogHost& host, Tcompprog& progress, QWidget* parent)
    : QDialog(parent), host_(host), progress_(progress), packHost_(std::make_unique<Host>(*this)),
      chooserHost_(std::make_unique<ChooserHost>(*this)) {
    setObjectName(QStringLiteral("zip_dlg"));
    BuildControls();
    translator_ = new WindowTranslator(this, ZipDialogTexts());
    translator_->Apply();
    translator_->SetMessageService(&host_.Messages());
    // Connected after Apply(), so the first filling is the direct call below; later language
    // changes come through the signal.
    connect(translator_, &WindowTranslator::languageApplied, this, [this](int language) { FillSpeedEntries(language); });
    FillSpeedEntries(ActiveLanguage());
    chooser_ = new Tzipform(*chooserHost_, this);
    // Makes the chooser a window of its own although its parent is this dialog, which also deletes
    // it.
    chooser_->setWindowFlag(Qt::Window);

    // FormCreate
    chk_sfx_->setEnabled(true);
    EditPWArchiv_->setEnabled(true);
    EditPWTree_->setEnabled(true);
    host_.AbortFlag() = false;
    // A failure here costs only the stored settings: it is logged, and the dialog opens with the
    // controls as far as they were set.
    try {
        ApplySettings(LoadArchiveSettings());
    } catch (...) {
        WriteStepLog(kUnit, 1, "Error: Unexpected End");
    }
}

// Defaulted here because the unique_ptr members need the complete Host and ChooserHost to delete
// them.
Tzip_dlg::~Tzip_dlg() = default;

void Tzip_dlg::BuildControls() {
    // Takes the member pointer by reference, so the call both creates the field and stores it.
    const auto password = [this](QLineEdit*& edit, const char* name) {
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(static_cast<int>(kSqxPasswordField) - 1);
    };
    const auto redBold = [](QWidget* w) {
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
        w->setStyleSheet(QStringLiteral("color: red"));
    };

    editzipfile_ = new QLineEdit(this);
    editzipfile_->setObjectName(QStringLiteral("editzipfile"));
    editzipfile_->setMinimumWidth(420);
    BitBtn2_ = MakeButton(this, "BitBtn2");
    chk_move_ = MakeCheckBox(this, "chk_move");
    redBold(chk_move_);
    chk_nodisable_ = MakeCheckBox(this, "chk_nodisable");
    BuHelpSQX_ = MakeButton(this, "BuHelpSQX");
    chk_noprogr_ = MakeCheckBox(this, "chk_noprogr");
    chk_sqx_crc32_ = MakeCheckBox(this, "chk_sqx_crc32");
    chk_sfx_ = MakeCheckBox(this, "chk_sfx");
    chk_recovery_ = MakeCheckBox(this, "chk_recovery");
    // The two radio buttons exclude each other only because they share a parent; moving one into
    // another container would break that.
    chk_intern_ = new QRadioButton(this);
    chk_intern_->setObjectName(QStringLiteral("chk_intern"));
    chk_extern_ = new QRadioButton(this);
    chk_extern_->setObjectName(QStringLiteral("chk_extern"));
    cb_speed_ = new QComboBox(this);
    cb_speed_->setObjectName(QStringLiteral("cb_speed"));
    password(EditPWArchiv_, "EditPWArchiv");
    password(EditPWTree_, "EditPWTree");
    checkshutdown_ = MakeCheckBox(this, "checkshutdown");
    redBold(checkshutdown_);
    BuHelp_ = MakeButton(this, "BuHelp");
    BuPack_ = MakeButton(this, "BuPack");
    BitBtn1_ = MakeButton(this, "BitBtn1");
    BuPack_->setDefault(true);
    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    // Ticks once a second, but only between the start in BuPackClick and the stop in EndRun.
    Timer1_->setInterval(1000);

    auto* name = new QHBoxLayout;
    name->addWidget(editzipfile_, 1);
    name->addWidget(BitBtn2_);
    auto* recovery = new QHBoxLayout;
    recovery->addWidget(chk_recovery_);
    recovery->addSpacing(16);
    recovery->addWidget(chk_intern_);
    recovery->addWidget(chk_extern_);
    recovery->addStretch();
    auto* passwords = new QGridLayout;
    passwords->addWidget(MakeLabel(this, "lbl_pwarchiv"), 0, 0);
    passwords->addWidget(EditPWArchiv_, 0, 1);
    passwords->addWidget(MakeLabel(this, "lbl_pwtree"), 1, 0);
    passwords->addWidget(EditPWTree_, 1, 1);
    passwords->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BuHelp_);
    buttons->addStretch();
    buttons->addWidget(BuPack_);
    buttons->addWidget(BitBtn1_);

    auto* main = new QVBoxLayout(this);
    main->addWidget(MakeLabel(this, "lbl_zipfile"));
    main->addLayout(name);
    main->addWidget(chk_move_);
    main->addWidget(chk_nodisable_);
    main->addWidget(BuHelpSQX_, 0, Qt::AlignLeft);
    main->addSpacing(6);
    main->addWidget(chk_noprogr_);
    main->addWidget(chk_sqx_crc32_);
    main->addWidget(chk_sfx_);
    main->addLayout(recovery);
    main->addWidget(MakeLabel(this, "lbl_speed"));
    main->addWidget(cb_speed_);
    main->addLayout(passwords);
    main->addWidget(checkshutdown_);
    main->addSpacing(6);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);  // a fixed single border

    connect(BitBtn2_, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BuHelp_, &QPushButton::clicked, this, [this] { BuHelpClick(); });
    connect(BuHelpSQX_, &QPushButton::clicked, this, [this] { BuHelpSQXClick(); });
    connect(BuPack_, &QPushButton::clicked, this, [this] { BuPackClick(); });
    connect(Timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

// Refills the list in the given language and keeps the choice by position, since the texts change.
// On the first call the list is empty and its index is -1, so the first entry is selected.
void Tzip_dlg::FillSpeedEntries(int language) {
    const int index = cb_speed_->currentIndex();
    // clear() and the refill move the current index; the blocker keeps those steps from being
    // signalled as changes.
    const QSignalBlocker block(cb_speed_);
    cb_speed_->clear();
    for (const TextPair& entry : SpeedEntries())
        cb_speed_->addItem(QString::fromStdString(entry.In(language)));
    cb_speed_->setCurrentIndex(std::max(index, 0));
}

// Collects what hideEvent saves. The move and shutdown boxes and both passwords are left out, so
// they are not stored with the settings.
ArchiveSettings Tzip_dlg::Settings() const {
    ArchiveSettings s;
    s.SQX_Filename = PathBytes(editzipfile_->text());
    s.SQX_CRC = chk_sqx_crc32_->isChecked();
    // The box means "no progress", as Options() shows, so a true SQX_Progress stands for packing
    // without it.
    s.SQX_Progress = chk_noprogr_->isChecked();
    s.SQX_NotDisabled = chk_nodisable_->isChecked();
    s.SQX_SFX = chk_sfx_->isChecked();
    s.SQX_Recovery = chk_recovery_->isChecked();
    s.SQX_Internal = chk_intern_->isChecked();
    s.SQX_External = chk_extern_->isChecked();
    s.SQX_Kind = cb_speed_->currentIndex();
    return s;
}

void Tzip_dlg::ApplySettings(const ArchiveSettings& s) {
    editzipfile_->setText(PathText(s.SQX_Filename));
    chk_sqx_crc32_->setChecked(s.SQX_CRC);
    chk_noprogr_->setChecked(s.SQX_Progress);
    chk_nodisable_->setChecked(s.SQX_NotDisabled);
    chk_sfx_->setChecked(s.SQX_SFX);
    chk_recovery_->setChecked(s.SQX_Recovery);
    // Two radio buttons of one group: "external" wins when both or neither are stored as set.
    chk_intern_->setChecked(s.SQX_Internal && !s.SQX_External);
    chk_extern_->setChecked(!chk_intern_->isChecked());
    // An index outside the list falls back to the first entry: with four entries, both -1 and 4
    // give 0.
    cb_speed_->setCurrentIndex(s.SQX_Kind >= 0 && s.SQX_Kind < cb_speed_->count() ? s.SQX_Kind : 0);
}

// A copy of the controls for one run. Events run while packing, so the run must work from this
// copy and not from controls the user can still change. The speed goes along as the text shown, in
// the active language, not as an index.
BackupOptions Tzip_dlg::Options() const {
    BackupOptions o;
    o.ArchiveName = PathBytes(editzipfile_->text());
    o.SpeedText = cb_speed_->currentText().toStdString();
    o.Move = chk_move_->isChecked();
    o.Test = chk_sqx_crc32_->isChecked();
    o.Sfx = chk_sfx_->isChecked();
    o.Recovery = chk_recovery_->isChecked();
    o.External = chk_extern_->isChecked();
    o.PasswordArchive = EditPWArchiv_->text().toStdString();
    o.PasswordTree = EditPWTree_->text().toStdString();
    o.NoProgress = chk_noprogr_->isChecked();
    o.Shutdown = checkshutdown_->isChecked();
    return o;
}

void Tzip_dlg::ShowCenteredOver(QWidget* caller) { ShowCentered(this, caller, false); }

// Packs a single file without the dialog's questions or the marked files. Centering is reset
// because this dialog need not be visible, yet its "no progress" box still counts. The tf:: is
// needed, as the member's name hides the free function.
std::optional<std::string> Tzip_dlg::PackExportFile(const std::string& fileName, bool selfExtracting) {
    progress_.SetCenterOver(nullptr);
    return tf::PackExportFile(*packHost_, fileName, ExportPackOptions{selfExtracting, chk_noprogr_->isChecked()});
}

void Tzip_dlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

// Runs for every way of hiding the dialog, so the settings are saved even when nothing was packed.
void Tzip_dlg::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    SaveArchiveSettings(Settings());
}

// Esc is kept from QDialog, which would close the dialog on it; here it only requests an abort.
// Other keys, such as Enter for the default button, go on to the base class.
void Tzip_dlg::keyPressEvent(QKeyEvent* event) {
    FormKeyDown(event->key());
    if (event->key() != Qt::Key_Escape)
        QDialog::keyPressEvent(event);
}

// Every showing selects the third speed entry, replacing the index set by ApplySettings, so the
// list needs at least three entries.
void Tzip_dlg::FormActivate() { cb_speed_->setCurrentIndex(2); }

// Only sets the flag; the run stops when it next checks it. An Esc pressed between runs has no
// effect on the next one, because BuPackClick clears the flag first.
void Tzip_dlg::FormKeyDown(int key) {
    if (key == Qt::Key_Escape)
        host_.AbortFlag() = true;
}

void Tzip_dlg::BitBtn1Click() {
    host_.ShowResultWindow();
    // Hiding triggers hideEvent and with it the saving of the settings.
    hide();
}

void Tzip_dlg::BitBtn2Click() {
    const std::string name = PathBytes(editzipfile_->text());
    // "/data/x.sqx" starts the chooser in "/data"; a bare "x.sqx" has no parent and passes an
    // empty string.
    chooser_->StartIn(std::filesystem::path(name).parent_path().string());
    ShowCentered(chooser_, this, false);
}

void Tzip_dlg::BuHelpClick() { host_.ShowHelpTopic(this, HelpTopicCompression); }
void Tzip_dlg::BuHelpSQXClick() { host_.ShowHelpTopic(this, HelpTopicSqxFormat); }

void Tzip_dlg::Timer1Timer() {
    // Before the first run the clock is not valid and 0 is shown instead.
    progress_.SetElapsedText(LangText("ID2001") + " " + FormatElapsed(packStartTick_.isValid() ? packStartTick_.elapsed() : 0));
}

int Tzip_dlg::Message(const std::string& text, MsgKind kind, MsgButtons buttons, std::optional<MsgButton> defaultButton) {
    return translator_->MessageDlg(text, kind, buttons, defaultButton);
}

// Called after the last question is answered, so the elapsed time leaves out the time the user
// took to decide.
void Tzip_dlg::ResetPackProgress() {
    progress_.SetFileGauge(0);
    progress_.repaint();
    packStartTick_.start();
}

// Returns the number of marked nodes, or 0 when the walk throws, which BuPackClick then treats
// like an empty selection.
int32_t Tzip_dlg::CountCheckedFiles() {
    try {
        const ResultTree& tree = host_.Tree();
        // The node count has 64 bits but the gauge takes an int, so larger counts are cut to
        // INT32_MAX.
        const int maximum = static_cast<int>(std::min<int64_t>(tree.NodeCount(), INT32_MAX));
        progress_.SetTotalGauge(0, maximum);
        int32_t count = 0;
        int walked = 0;
        for (NodeRef ref = tree.First(); ref.Valid(); ref = tree.Next(ref)) {
            // The gauge follows all nodes walked, not just marked ones, and moves every 200: for
            // 450 nodes at 200 and 400.
            if (++walked % 200 == 0)
                progress_.SetTotalGauge(walked, maximum);
            if (tree.IsMarked(ref))
                ++count;
        }
        checkedCount_ = count;
        return count;
    } catch (...) {
        return 0;
    }
}

// Appends to packFileList_ without clearing it. False means the list is incomplete, and the caller
// has to drop it.
bool Tzip_dlg::CollectFiles() {
    const ResultTree& tree = host_.Tree();
    // Must be read before the first ProcessMessages; a replacement of the tree would otherwise go
    // unnoticed.
    const uint64_t generation = tree.Generation();
    for (NodeRef ref = tree.First(); ref.Valid(); ref = tree.Next(ref)) {
        // Has to come before the check, and the check before any use of ref, because the events
        // may have replaced the tree that ref points into.
        packHost_->ProcessMessages();
        // Esc, or the tree replaced by a search or a load while events ran.
        if (host_.AbortFlag() || tree.Generation() != generation)
            return false;
        if (!tree.IsMarked(ref))
            continue;
        const std::string path = tree.FullPath(ref);
        packFileList_.push_back(PackFile{path, TakeFileSnapshot(path)});
    }
    return true;
}

// The common end of a run once the progress window is up. It also suits runs that never started
// the timer, since stopping an idle timer does nothing.
void Tzip_dlg::EndRun() {
    Timer1_->stop();
    progress_.HideProgress();
    progress_.SetCenterOver(nullptr);
    BuPack_->setEnabled(true);
}

void Tzip_dlg::ApplyOutcome(const BackupOutcome& outcome, const BackupOptions& options) {
    if (!outcome.ArchiveName.empty())
        editzipfile_->setText(PathText(outcome.ArchiveName));
    if (outcome.TestTurnedOn)
        chk_sqx_crc32_->setChecked(true);
    // A node is disabled only for a file the backup really handled: deleted, or packed when the
    // dialog asks for packed files to be shown disabled.
    TreeUpdateBlock block(host_.Tree());
    // Deleted files are disabled however the run ended, because they are gone even after an abort.
    for (const std::string& path : outcome.Deleted)
        host_.DisableFileNode(path);
    // Packed files count only after a complete run without moving. If a move packed five files and
    // deleted three, just those three nodes are disabled.
    if (outcome.End == PackEnd::Done && !options.Move && !chk_nodisable_->isChecked())
        for (const std::string& path : outcome.Packed)
            host_.DisableFileNode(path);
}

// Every way out must enable the button again: directly before the progress window is shown,
// through EndRun afterwards.
void Tzip_dlg::BuPackClick() {
    try {
        host_.AbortFlag() = false;
        // Comes before anything that lets events run, so a second click cannot start another run
        // on the same file list.
        BuPack_->setEnabled(false);
        packFileList_.clear();
        const BackupOptions options = Options();
        if (options.ArchiveName.empty()) {
            Message(LangText("ID2010"), MsgKind::Error, ButtonSet(MsgButton::Cancel));
            BuPack_->setEnabled(true);
            return;
        }
        if (IsWildcardArchiveName(options.ArchiveName)) {
            Message(translator_->Ids(1), MsgKind::Error, ButtonSet(MsgButton::Cancel));
            BuPack_->setEnabled(true);
            return;
        }
        progress_.SetFileGauge(0);
        // A placeholder range until CountCheckedFiles sets the real maximum.
        progress_.SetTotalGauge(0, 1);
        progress_.SetCenterOver(this);
        progress_.ShowProgress();
        progress_.SetState(LangText("ID2011"));
        if (CountCheckedFiles() == 0) {
            Message(LangText("ID2009"), MsgKind::Error, ButtonSet(MsgButton::Cancel));
            EndRun();
            return;
        }
        // Asked about the name the archive will really have.
        ExistingArchive existing = ExistingArchive::Replace;
        const std::string finalName = FinalArchiveName(options.ArchiveName, options.Sfx);
        struct stat sb {};
        // Without an existing entry of that name no question is asked and Replace stays.
        if (::stat(finalName.c_str(), &sb) == 0) {
            // No is the default and means extending the archive, so replacing it takes an explicit
            // Yes.
            const int answer = Message(LangText("ID2008") + "\r\n\r\n" + finalName, MsgKind::Warning,
                                       MsgButton::Yes | MsgButton::No | MsgButton::Cancel, MsgButton::No);
            if (answer == mrCancel) {
                EndRun();
                return;
            }
            existing = answer == mrYes ? ExistingArchive::Replace : ExistingArchive::Extend;
        }
        if (Message(LangText("ID2003"), MsgKind::Confirmation, MsgButton::Yes | MsgButton::Cancel) != mrYes) {
            EndRun();
            return;
        }
        ResetPackProgress();
        repaint();
        progress_.SetState(LangText("ID2002"));
        Timer1_->start();
        // Shows the time at once; the timer's first tick comes a second later.
        Timer1Timer();
        if (!CollectFiles()) {
            packFileList_.clear();
            EndRun();
            return;
        }
        lastOutcome_ = PackAsSqx(*packHost_, options, packFileList_, existing);
        // Done before EndRun, so the button stays disabled until the tree shows the result.
        ApplyOutcome(lastOutcome_, options);
        EndRun();
    } catch (...) {
        WriteStepLog(kUnit, 2, "Error: Unexpected End");
        EndRun();
    }
}

}  // namespace tf
