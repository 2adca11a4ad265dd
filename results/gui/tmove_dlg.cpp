/*
 * Renames the checked files one at a time or moves them all into one folder. sSpeedButton2Click
 * leads the action: it asks, sets the restore point, calls RenameOneByOne or MoveAllIntoFolder and
 * reports. Those two hand back their outcome through lastReport_, runTotal_ and journalFailure_,
 * which therefore have to be reset before each action. Prefix, counter, journal and restore point
 * choices are kept in the registry between sessions.
 */
#include "results/gui/tmove_dlg.h"

#include "platform/folder_path.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "results/action_restore_point.h"
#include "results/file_action_texts.h"
#include "results/gui/dialog_progress.h"
#include "results/gui/file_action_host.h"
#include "results/move_actions.h"
#include "services/atomic_file.h"
#include "services/clock.h"
#include "services/dialog_texts.h"
#include "services/format_settings.h"
#include "services/gui/show_centered.h"
#include "services/gui/window_translator.h"
#include "services/help.h"
#include "services/language.h"
#include "services/qkutils.h"
#include "services/reghelp.h"
#include "services/steplog.h"

namespace tf {

namespace {

constexpr const char* kUnit = "movedlg";
constexpr int32_t kSummaryStep = 27820;
// These bounds hold for the arrows only. A number typed into cnt_ is not checked against them; it
// is read from the text when a move starts.
constexpr int32_t kUpDownMin = 1;
constexpr int32_t kUpDownMax = 10000;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Captions are found by the object names set in BuildControls, numbered texts by Ids() and the
// journal text by its name through Text(). Pieces are joined as they stand: 47, a path and 63 give
// "The file C:\a.txt cannot be renamed!".
WindowTexts MoveTexts() {
    WindowTexts t;
    t.Caption("Tmove_Dlg", "Dateien umbewegen / umbenennen", "Renaming / Deleting files")
        .Caption("lbl_count", "Anzahl selektierter Dateien:", "Number of selected files:")
        .Caption("Label2", "Prefix für umbenannte Dateien:", "Prefix for renamed files:")
        .Caption("Label3", "Zählerstart (Vorgabe: 1):", "Counter start (Default: 1):")
        .Caption("Checkcontent", "Schreibe Quellinformationen in das Zielverzeichnis (TF_Content.txt)",
                 "Write source information into destination folder (TF_Content.txt)")
        .Caption("Label5", "(Nur beim Umbewegen aller Dateien in ein einzelnes Verzeichnis!)",
                 "(Only when moving all files into a single directory)")
        .Caption("checksr", "Vor dem Umbenennen einen Wiederherstellungspunkt unter Windows XP, Vista und ME setzen",
                 "Create restore point (XP, Vista and ME only) before renaming or moving any file")
        .Caption("sspeedbutton2", "Alle selektierten Dateien umbenennen / umbewegen", "Rename or move all selected files")
        .Caption("Label4", "Fortschritt:", "Progress:")
        .Caption("sSpeedButton3", "Hilfe", "Help")
        .Caption("sSpeedButton1", "Abbrechen", "Cancel")
        .Ids(47, "Die Datei ", "The file ")
        .Ids(56, "Wollen Sie wirklich alle markierten Dateien umbenennen/umbewegen?",
             "Do you really want to move/rename all selected files?")
        .Ids(57, "Möchten Sie alle markierten Dateien in ein Verzeichnis umbewegen?",
             "Do you want to move all files into one directory?")
        .Ids(58, "Anderenfalls werden Sie für jede Datei einzeln gefragt. Wollen Sie diese",
             "Otherwise you will be asked for each file. If you want to")
        .Ids(59, "Dateien auch umbenennen, ist eine Einzelabfrage notwendig!", "rename files asking for each file is necessary!")
        .Ids(60, "Datei umbenennen:", "Rename file:")
        .Ids(61, "Geben Sie den neuen Dateinamen an:", "Enter a new file name now:")
        .Ids(63, " konnte nicht umbenannt werden !", " cannot be renamed!")
        .Ids(64, "Es wurde kein neuer Dateiname für ", "No new file name for")
        .Ids(65, " angegeben !", "entered!")
        .Ids(66, "Alle Dateien verarbeitet . Fertig !", "All files are processed. Ready!")
        .Ids(67, "Fehler beim Umbenennen der markierten Dateien!", "Error when renaming the marked files!")
        .String("JournalFailed", "Das Protokoll TF_Content.txt konnte nicht geschrieben werden:",
                "The journal TF_Content.txt could not be written:");
    return t;
}

// Cuts spaces and tabs from both ends and keeps those inside: for two spaces, "a b" and a tab,
// from is 2 and the last kept index 4, so 4 - 2 + 1 = 3 characters remain. A text of blanks alone
// gives an empty string, which is tested first because there is no end to count from.
std::string Trimmed(const std::string& s) {
    const size_t from = s.find_first_not_of(" \t");
    return from == std::string::npos ? std::string() : s.substr(from, s.find_last_not_of(" \t") - from + 1);
}

}  // namespace

Tmove_Dlg::Tmove_Dlg(TmoveHost& host, QWidget* parent)
    : FileActionDialog(host, "Tmove_Dlg", MoveTexts(), parent), moveHost_(host) {
    // CustomizeWindowHint drops the usual title bar buttons, so the close button has to be asked
    // for by name.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    BuildControls();
    ApplyTexts();
}

Tmove_Dlg::~Tmove_Dlg() = default;

void Tmove_Dlg::BuildControls() {
    prefix_ = new QLineEdit(this);
    prefix_->setObjectName(QStringLiteral("prefix"));
    prefix_->setMinimumWidth(200);
    cnt_ = new QLineEdit(this);
    cnt_->setObjectName(QStringLiteral("cnt"));
    cnt_->setFixedWidth(70);
    // The up-down is not attached to the edit: the two meet only when it is clicked or settings load.
    UpDown1_ = new QWidget(this);
    UpDown1_->setObjectName(QStringLiteral("UpDown1"));
    auto* arrows = new QVBoxLayout(UpDown1_);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    // Up comes first so that it lands on top in the vertical layout. The lambda copies up, as the
    // loop variable is gone by the time of a click.
    for (const bool up : {true, false}) {
        auto* b = new QToolButton(UpDown1_);
        b->setObjectName(QString::fromLatin1(up ? "UpDown1Up" : "UpDown1Down"));
        b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(18, 11);
        // A button held down goes on sending clicks, so the counter runs on by one for each.
        b->setAutoRepeat(true);
        arrows->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, up] { UpDown1Click(up); });
    }
    auto* counter = new QHBoxLayout;
    counter->setSpacing(2);
    counter->addWidget(cnt_);
    counter->addWidget(UpDown1_);
    counter->addStretch();

    auto* settings = new QGridLayout;
    settings->setColumnStretch(1, 1);
    settings->addWidget(MakeLabel(this, "Label2"), 0, 0);
    settings->addWidget(prefix_, 0, 1);
    settings->addWidget(MakeLabel(this, "Label3"), 1, 0);
    settings->addLayout(counter, 1, 1);

    Checkcontent_ = MakeCheckBox(this, "Checkcontent");
    QLabel* note = MakeLabel(this, "Label5");
    MakeNavy(note, false);
    checksr_ = MakeCheckBox(this, "checksr");
    // Stands until LoadSettings puts the stored choice in its place.
    checksr_->setChecked(true);

    sspeedbutton2_ = MakeButton(this, "sspeedbutton2");
    MakeRedBold(sspeedbutton2_);
    sspeedbutton2_->setMinimumHeight(34);

    gauge_ = MakeGauge(this, "gauge", 16);
    auto* progress = new QHBoxLayout;
    progress->addWidget(MakeLabel(this, "Label4"));
    progress->addWidget(gauge_, 1);

    sSpeedButton3_ = MakeButton(this, "sSpeedButton3");
    sSpeedButton1_ = MakeButton(this, "sSpeedButton1");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(sSpeedButton3_);
    bottom->addStretch();
    bottom->addWidget(sSpeedButton1_);

    auto* main = new QVBoxLayout(this);
    main->addWidget(lbl_count_);
    main->addSpacing(6);
    main->addLayout(settings);
    main->addWidget(Checkcontent_);
    main->addWidget(note);
    main->addSpacing(4);
    main->addWidget(checksr_);
    main->addSpacing(6);
    main->addWidget(sspeedbutton2_);
    main->addLayout(progress);
    main->addSpacing(6);
    main->addLayout(bottom);
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Help and cancel are missing from this list: sSpeedButton1_ has to take clicks during a run,
    // since that is how abortFlag_ gets set.
    LockDuringRun({sspeedbutton2_, prefix_, cnt_, UpDown1_, Checkcontent_, checksr_});
    connect(sspeedbutton2_, &QPushButton::clicked, this, [this] { sSpeedButton2Click(); });
    connect(sSpeedButton1_, &QPushButton::clicked, this, [this] { sSpeedButton1Click(); });
    connect(sSpeedButton3_, &QPushButton::clicked, this, [this] { sSpeedButton3Click(); });
}

// Steps the position the arrows keep for themselves, not the number in the edit. After loading
// "1", typing 50 and clicking up gives 2, which replaces the 50. At 1 a click down stays at 1, at
// 10000 a click up stays at 10000.
void Tmove_Dlg::UpDown1Click(bool up) {
    upDownPosition_ = std::clamp(upDownPosition_ + (up ? 1 : -1), kUpDownMin, kUpDownMax);
    cnt_->setText(QString::number(upDownPosition_));
}

// Asks up to two questions. The first depends on the host's setting, the second, one folder or
// file by file, comes in every case because its answer picks the method. Both have Cancel as their
// default.
void Tmove_Dlg::sSpeedButton2Click() {
    if (Running())
        return;
    abortFlag_ = false;
    WriteStepLog(kUnit, 2, "Rename/move function called");
    if (host_.ConfirmFileActions() &&
        Message(Ids(56), MsgKind::Confirmation, MsgButton::Yes | MsgButton::Cancel, MsgButton::Cancel) != mrYes)
        return;
    SetBusy(true);
    // Cleared before anything can fail or return early: MoveAllIntoFolder may leave without
    // touching these fields, and the report below would then show the figures of the last action.
    lastReport_ = {};
    runTotal_ = 0;
    journalFailure_.clear();
    try {
        StartRestorePoint();
        repaint();
        gauge_->setValue(0);
        WriteStepLog(kUnit, 6, "Return from system point check");
        const int answer = Message(Ids(57) + "\r\n\r\n" + Ids(58) + "\r\n" + Ids(59), MsgKind::Confirmation,
                                   MsgButton::Yes | MsgButton::No | MsgButton::Cancel, MsgButton::Cancel);
        // This return skips the common end, so it has to finish the restore point begun above and
        // release the dialog itself. No file has been touched yet and no report follows.
        if (answer != mrYes && answer != mrNo) {
            FinishRestorePoint();
            SetBusy(false);
            return;
        }
        // No means file by file, the only way to give a file a name typed by the user; Yes sends
        // all to one folder with names made from prefix and counter.
        if (answer == mrNo)
            RenameOneByOne();
        else
            MoveAllIntoFolder();
    } catch (...) {
        // Reached by exceptions from the restore point, the question and the renaming;
        // MoveAllIntoFolder catches those of its own loop, so that it can still write the journal.
        lastReport_.End = RunEnd::Failed;
        WriteStepLog(kUnit, 3, "Error: Unexpected End");
    }
    // The bar ends full for stopped and failed runs too; how the run went is told by the report
    // alone.
    gauge_->setValue(100);
    FinishRestorePoint();
    SetBusy(false);
    host_.UpdateSelectionInfo(kSummaryStep);
    // Stays empty when the journal was written or not wanted. Otherwise the report names the file
    // that is missing, apart from the results of the moves.
    const std::string extra = journalFailure_.empty() ? std::string() : Text("JournalFailed") + "\r\n" + journalFailure_;
    ReportRun(lastReport_, runTotal_, RunTexts{Ids(66), Ids(67), kUnit, 22, "not moved", false}, extra);
}

// Asks for a new name for each file and renames it before the next question comes. Each file ends
// as skipped, renamed or failed, and RunOverFiles gathers these results into lastReport_.
void Tmove_Dlg::RenameOneByOne() {
    WriteStepLog(kUnit, 7, "Single processing for each file selected");
    const std::vector<MarkedFile> files = CollectMarkedFiles(host_.Tree());
    // Set before the loop, so the report has the full count even when the loop throws.
    runTotal_ = files.size();
    DialogProgress progress(host_, gauge_, DialogProgress::Scale::Percent, abortFlag_);
    FileLayer& layer = host_.Files();
    lastReport_ = RunOverFiles(host_.Tree(), files, progress, [&](const MarkedFile& f) {
        // This form of the path is for the boxes only; the renaming and the log go by f.Path.
        const std::string shown = ShownPath(f.Path);
        const std::optional<std::string> typed = moveHost_.InputBox(this, Ids(60), Ids(61), shown);
        if (!typed)
            return FileResult::Skip();  // Cancel: the file and its node stay as they are
        // A blank answer is told and logged, unlike Cancel, which passes in silence; in both cases
        // the loop goes on with the next file. The trimmed text serves this test only, and
        // NewNamePath gets the name as typed.
        if (Trimmed(*typed).empty()) {
            Message(Ids(64) + shown + Ids(65), MsgKind::Error, ButtonSet(MsgButton::Ok));
            WriteStepLog(kUnit, 21, "No new file name for " + f.Path + " defined");
            return FileResult::Skip();
        }
        const FileResult renamed = RenameFile(layer, f, NewNamePath(f.Path, *typed));
        // Told at once, while the user still knows which name was typed; the result is returned as
        // well, so the failure also counts in the closing report.
        if (renamed.Result == FileResult::Outcome::Failed) {
            const FailedFile failure{f.Path, renamed.Failure, renamed.Error, renamed.Detail};
            Message(Ids(47) + shown + Ids(63) + "\r\n" + FailureReason(failure, Language()), MsgKind::Error,
                    ButtonSet(MsgButton::Ok));
        }
        return renamed;
    });
}

// Moves every marked file into a folder the user picks and, if ticked, records each move. The
// order matters: the journal is begun before the first move and written after the last, outside
// the try block.
void Tmove_Dlg::MoveAllIntoFolder() {
    WriteStepLog(kUnit, 8, "Moving of all files into one directory selected");
    abortFlag_ = false;
    const std::optional<std::string> chosen = moveHost_.BrowseFolder(this);
    // A cancelled choice, an empty path and a path that is no folder end here, before any file is
    // collected; lastReport_ and runTotal_ then keep the values set by the caller.
    if (!chosen || chosen->empty() || !IsFolder(*chosen))
        return;
    const std::string destination = AddBackslash(*chosen);
    WriteStepLog(kUnit, 13, "Destination folder: " + destination);
    const bool journal = Checkcontent_->isChecked();
    MoveJournal lines;
    const FormatSettings& format = CurrentFormat();
    // One time stamp for the whole run, made of the date and time formats in force: "dd.MM.yyyy"
    // and "HH:mm:ss" join to "dd.MM.yyyy HH:mm:ss".
    const QString now = LocalNow().toString(Q(format.ShortDateFormat + " " + format.LongTimeFormat));
    // Without a journal Begin is not called and the value is true. When Begin fails the files are
    // moved all the same, but the test after the loop stops before Write, so the file on disk is
    // left alone and its name goes into journalFailure_.
    const bool journalReadable = !journal || lines.Begin(destination, now.toStdString());

    const std::vector<MarkedFile> files = CollectMarkedFiles(host_.Tree());
    runTotal_ = files.size();
    // The counter start is read from the edit's text, not from upDownPosition_, so a typed number
    // counts. The same unchanged naming goes to MoveIntoFolder for every file.
    const MoveNaming naming{destination, prefix_->text().toStdString(), MoveCounterStart(cnt_->text().toStdString())};
    DialogProgress progress(host_, gauge_, DialogProgress::Scale::Percent, abortFlag_);
    FileLayer& layer = host_.Files();
    try {
        lastReport_ = RunOverFiles(host_.Tree(), files, progress, [&](const MarkedFile& f) {
            FileResult moved = MoveIntoFolder(layer, f, naming);
            // Only files really moved get a line, with the target taken from the result, since the
            // final name is known only after the move.
            if (moved.Handled() && journal)
                lines.Add(f.Path, moved.Target);
            return moved;
        });
    } catch (...) {
        // Caught here and not left to the caller, because an exception passing through would skip
        // the writing of the journal for the files already moved.
        lastReport_.End = RunEnd::Failed;
    }
    // The journal is written whatever became of the run, so that every move is on record.
    if (journal && !(journalReadable && lines.Write()))
        journalFailure_ = ShownPath(lines.FileName());
    gauge_->setValue(100);
}

// While a run goes on the click only sets the flag and the window stays open, since the run still
// uses its gauge and shows its boxes over it.
void Tmove_Dlg::sSpeedButton1Click() {
    if (Running()) {
        abortFlag_ = true;
        return;
    }
    WriteStepLog(kUnit, 1, "Close button pressed");
    hide();
}

void Tmove_Dlg::sSpeedButton3Click() { host_.ShowHelpTopic(this, HelpTopicMove); }

// Passes the tick on instead of testing it, as does FinishRestorePoint, so both must see the same
// state of checksr_. Without tf:: the name would mean this member.
void Tmove_Dlg::StartRestorePoint() { tf::StartRestorePoint(checksr_->isChecked(), host_.Restore(), kUnit, 9); }

void Tmove_Dlg::FinishRestorePoint() { tf::FinishRestorePoint(checksr_->isChecked(), host_.Restore(), kUnit); }

// On a first start, with nothing stored, the restore point is on, the journal off, the prefix
// "TF_Rename_" and the counter "1". The counter text goes into the edit as stored, and only the
// arrows' position is clamped: a stored 20000 stays in view while the arrows stand at 10000.
void Tmove_Dlg::LoadSettings() {
    RegSession reg(RegRoot::CurrentUser);
    checksr_->setChecked(reg.ReadBool(ProgramKey, "SRForMove", true));
    Checkcontent_->setChecked(reg.ReadBool(ProgramKey, "ContentForMove", false));
    prefix_->setText(Q(reg.ReadString(ProgramKey, "PrefixForMove", "TF_Rename_")));
    const std::string counter = reg.ReadString(ProgramKey, "CounterForMove", "1");
    cnt_->setText(Q(counter));
    // A stored text that is no whole number starts the up-down at 1.
    upDownPosition_ = std::clamp(MoveCounterStart(counter), kUpDownMin, kUpDownMax);
}

// Uses the same value names as LoadSettings, which must change together. The counter is stored as
// the text in the edit, so it may be something other than a number, and the loading has to cope
// with that. Commit closes the four writes.
void Tmove_Dlg::SaveSettings() {
    RegSession reg(RegRoot::CurrentUser);
    reg.WriteBool(ProgramKey, "SRForMove", checksr_->isChecked());
    reg.WriteBool(ProgramKey, "ContentForMove", Checkcontent_->isChecked());
    reg.WriteString(ProgramKey, "PrefixForMove", prefix_->text().toStdString());
    reg.WriteString(ProgramKey, "CounterForMove", cnt_->text().toStdString());
    reg.Commit();
}

// The last action left the gauge at 100, so it is set back each time the dialog appears.
void Tmove_Dlg::Shown() {
    repaint();
    gauge_->setValue(0);
}

}  // namespace tf
