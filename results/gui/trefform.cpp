/*
 * Keeps a list of reference folders and sets the check marks of the result tree from it through
 * CompareWithReferenceFolders. Showing the dialog loads the stored list; changes then live in the
 * list widget until they are saved, and a compare takes what the widget holds, saved or not. The
 * compare runs inside the click handler and lets events in from its progress callback. So running_
 * and abortFlag_ tie the two together: while running_ is set, the attempts to close the dialog
 * just raise abortFlag_, and the callback hands that on as the request to stop. The host is held
 * by reference and must outlive the dialog.
 */
#include "results/gui/trefform.h"

#include <QCloseEvent>
#include <algorithm>
#include <climits>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/folder_path.h"
#include "services/program_folders.h"
#include "app/gui/job_dialogs.h"
#include "results/gui/tres_dlg.h"
#include "results/reference_folders.h"
#include "services/atomic_file.h"
#include "services/dialog_texts.h"
#include "services/gui/path_text.h"
#include "services/gui/window_translator.h"
#include "services/help.h"
#include "services/qkutils.h"
#include "services/steplog.h"

namespace tf {

namespace {

constexpr const char* kUnit = "ref_form";
constexpr int32_t kHelpTopic = 10033;

// The Caption keys are the object names given in the constructor and in BuildControls, so a
// control and its entry must be renamed together. The Ids and String entries are fetched by the
// handlers through their number or key.
WindowTexts ReferenceFolderTexts() {
    WindowTexts t;
    t.Caption("Trefform", "Referenzordner:", "Reference folder:")
        .Caption("BuAdd", "Hinzufügen", "Add")
        .Caption("BuRemove", "Entfernen", "Remove")
        .Caption("BuSave", "Liste speichern", "Save list")
        .Caption("BuCompare", "Vergleichen", "Compare")
        .Caption("sLabel1", "Fortschritt:", "Progress:")
        .Caption("BuHelp", "Hilfe", "Help")
        .Caption("BuCancel", "Abbrechen", "Cancel")
        .Ids(7, "Sie müssen erst die Referenzordner definieren!", "First you must define the reference folder!")
        .Ids(10, "Sie müssen erst eine Suche starten.", "First you must start a search to compare the results.")
        .Ids(11, "Fertig!", "Done!")
        .Ids(13, "Fehler beim Verarbeiten der Referenzliste!", "Error during processing the reference list!")
        .String("BrowseCaption", "Verzeichnisauswahl", "Folder selection")
        .String("BrowseTitle", "Wählen Sie das Verzeichnis aus:", "Select the folder:")
        .String("SaveFailed", "Die Liste der Referenzordner konnte nicht gespeichert werden:",
                "The list of reference folders could not be saved:");
    return t;
}


}  // namespace

// ---- the program's host ----------------------------------------------------------------------

ResultWindowReferenceHost::ResultWindowReferenceHost(Tres_dlg& window)
    : window_(window), dialogs_(std::make_unique<QtJobDialogs>()) {}

// Defined here because the header merely forward-declares JobDialogs, and the unique_ptr needs the
// complete type to delete it.
ResultWindowReferenceHost::~ResultWindowReferenceHost() = default;

ResultTree& ResultWindowReferenceHost::Tree() { return window_.Tree(); }
void ResultWindowReferenceHost::UpdateSelectionInfo(int32_t stepNo) { window_.UpdateSelectionInfo(stepNo); }
MessageService& ResultWindowReferenceHost::Messages() { return AppMessageService(); }
JobDialogs& ResultWindowReferenceHost::Dialogs() { return *dialogs_; }
// Without tf:: the name would resolve to this member, which takes two arguments, and the call
// would not compile.
void ResultWindowReferenceHost::ShowHelpTopic(QWidget*, int32_t topic) { tf::ShowHelpTopic(topic); }

std::string ResultWindowReferenceHost::ProgramFolder() {
    // tf:: picks the free function; a bare ProgramFolder() would call this member again without
    // end. GetProgramDir() steps in while the free function returns an empty string.
    return tf::ProgramFolder().empty() ? GetProgramDir() : tf::ProgramFolder();
}

std::string ResultWindowReferenceHost::DataFolder() { return WritableDataFolder(); }

// ---- the dialog ------------------------------------------------------------------------------

Trefform::Trefform(ReferenceFolderHost& host, QWidget* parent) : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("Trefform"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The buttons get no text in BuildControls, so the translator has to be applied before
    // sizeHint() can measure the dialog.
    BuildControls();
    lang_ = new WindowTranslator(this, ReferenceFolderTexts());
    lang_->Apply();
    // Single border: the size the controls need in either language, and no more.
    connect(lang_, &WindowTranslator::languageApplied, this, [this] { setFixedSize(sizeHint()); });
    // The connection above is made after the first Apply(), so the first size has to be set by
    // hand.
    setFixedSize(sizeHint());
}

Trefform::~Trefform() = default;

void Trefform::BuildControls() {
    const auto button = [this](QPushButton*& b, const char* name, void (Trefform::*handler)()) {
        b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        // QDialog would otherwise pick one of the buttons as the default, and Enter in the list
        // would press it.
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
        connect(b, &QPushButton::clicked, this, handler);
    };
    reflist_ = new QListWidget(this);
    reflist_->setObjectName(QStringLiteral("reflist"));
    reflist_->setSelectionMode(QAbstractItemView::SingleSelection);
    reflist_->setMinimumSize(560, 220);
    button(BuAdd_, "BuAdd", &Trefform::BuAddClick);
    button(BuRemove_, "BuRemove", &Trefform::BuRemoveClick);
    button(BuSave_, "BuSave", &Trefform::BuSaveClick);
    button(BuCompare_, "BuCompare", &Trefform::BuCompareClick);
    button(BuHelp_, "BuHelp", &Trefform::BuHelpClick);
    button(BuCancel_, "BuCancel", &Trefform::BuCancelClick);
    sLabel1_ = new QLabel(this);
    sLabel1_->setObjectName(QStringLiteral("sLabel1"));
    gauge20_ = new QProgressBar(this);
    gauge20_->setObjectName(QStringLiteral("gauge20"));
    // A range of 0 to 0 would make Qt show a moving busy bar, so the idle bar gets a maximum of 1.
    gauge20_->setRange(0, 1);
    gauge20_->setValue(0);
    gauge20_->setTextVisible(false);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {BuAdd_, BuRemove_, BuSave_})
        buttons->addWidget(b);
    buttons->addSpacing(12);
    buttons->addWidget(BuCompare_);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(reflist_, 1);
    top->addLayout(buttons);
    auto* progress = new QHBoxLayout;
    progress->addWidget(sLabel1_);
    progress->addWidget(gauge20_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BuHelp_);
    bottom->addStretch(1);
    bottom->addWidget(BuCancel_);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(progress);
    all->addLayout(bottom);
}

std::string Trefform::Ids(int number) const { return lang_->Ids(number); }

int Trefform::Message(const std::string& text, MsgKind kind, MsgButtons buttons) {
    return MessageDlg(host_.Messages(), text, kind, buttons);
}

void Trefform::Open() {
    abortFlag_ = false;
    setWindowModality(Qt::ApplicationModal);
    // A dialog that is already visible gets no new show event, so its list stays as it is and the
    // window just comes to the front.
    show();
    activateWindow();
}

std::vector<std::string> Trefform::Folders() const {
    std::vector<std::string> folders;
    for (int i = 0; i < reflist_->count(); ++i) {
        const QListWidgetItem* item = reflist_->item(i);
        // The bytes stored by AddFolderLine are preferred to the shown text, which need not turn
        // back into the same file name. The text is encoded just for a line without stored bytes.
        const QVariant bytes = item->data(Qt::UserRole);
        folders.push_back((bytes.isValid() ? bytes.toByteArray() : QFile::encodeName(item->text())).toStdString());
    }
    return folders;
}

// The line shows the folder's name; its bytes go back into the file unchanged.
void Trefform::AddFolderLine(const std::string& folder) {
    // Giving the list as parent appends the item and hands its ownership to the list.
    auto* item = new QListWidgetItem(PathText(folder), reflist_);
    item->setData(Qt::UserRole, QByteArray::fromStdString(folder));
    item->setToolTip(item->text());  // a long folder is cut off at the list's edge
}

void Trefform::SetFolders(const std::vector<std::string>& folders) {
    reflist_->clear();
    for (const auto& folder : folders)
        AddFolderLine(folder);
}

void Trefform::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example when the window is restored.
    // Loading the list then would throw away changes not yet saved.
    if (!event->spontaneous())
        FormShow();
}

void Trefform::FormShow() {
    // A list that cannot be read leaves the one shown.
    if (const auto folders = LoadReferenceList(host_.ProgramFolder(), host_.DataFolder())) {
        SetFolders(*folders);
        gauge20_->setValue(0);
    }
}

void Trefform::BuAddClick() {
    const auto chosen =
        host_.Dialogs().BrowseFolder(this, lang_->GetText("BrowseCaption"), lang_->GetText("BrowseTitle"));
    if (!chosen || chosen->empty() || !IsFolder(*chosen))
        return;
    AddFolderLine(AddBackslash(*chosen));
    reflist_->setCurrentRow(reflist_->count() - 1);
}

void Trefform::BuRemoveClick() {
    const int row = reflist_->currentRow();
    if (row < 0 || !reflist_->item(row)->isSelected())
        return;
    // takeItem() gives the item up to the caller, so it has to be deleted here.
    delete reflist_->takeItem(row);
}

void Trefform::BuSaveClick() {
    const std::string programFolder = host_.ProgramFolder();
    const std::string dataFolder = host_.DataFolder();
    // An empty result means that neither folder took the file. The message then names both places,
    // joined without a separator because the folders end in one: "/opt/app/" gives
    // "/opt/app/reference.dat". A folder that is empty is left out.
    if (!SaveReferenceList(programFolder, dataFolder, Folders()).empty())
        return;
    std::string text = lang_->GetText("SaveFailed");
    for (const std::string& folder : {programFolder, dataFolder})
        if (!folder.empty())
            text += "\r\n" + folder + kReferenceListFile;
    Message(text, MsgKind::Error, ButtonSet(MsgButton::Ok));
}

void Trefform::SetBusy(bool busy) {
    running_ = busy;
    // BuCancel_ is missing from this list on purpose: it stays enabled so that a run can be
    // stopped with it.
    for (QWidget* w : std::initializer_list<QWidget*>{reflist_, BuAdd_, BuRemove_, BuSave_, BuCompare_, BuHelp_})
        w->setEnabled(!busy);
}

void Trefform::BuCompareClick() {
    if (running_)
        return;
    WriteStepLog(kUnit, 4567, "Processing reference list...");
    // The run works on this copy, taken from the widget before events are let in.
    const std::vector<std::string> folders = Folders();
    if (folders.empty()) {
        WriteStepLog(kUnit, 4569, "No reference folder defined! Abort.");
        Message(Ids(7), MsgKind::Error, ButtonSet(MsgButton::Cancel));
        return;
    }
    ResultTree& tree = host_.Tree();
    if (tree.NodeCount() == 0) {
        WriteStepLog(kUnit, 4670, "No entries in the tree found.");
        Message(Ids(10), MsgKind::Error, ButtonSet(MsgButton::Cancel));
        return;
    }
    // Escape raises the flag outside a run too; a flag left over from that would stop this compare
    // at its first progress call.
    abortFlag_ = false;
    SetBusy(true);
    try {
        const int64_t total = tree.NodeCount();
        // QProgressBar counts in int, so a larger total is cut: 3,000,000,000 nodes give a maximum
        // of 2,147,483,647, and the callback holds its values at that maximum as well.
        gauge20_->setRange(0, static_cast<int>(std::min<int64_t>(total, INT32_MAX)));
        gauge20_->setValue(0);
        QElapsedTimer sinceEvents;
        const auto progress = [&](int64_t visited) {
            gauge20_->setValue(static_cast<int>(std::min<int64_t>(visited, gauge20_->maximum())));
            // Letting events run for every hundred nodes would cost more than the compare itself.
            if (!sinceEvents.isValid() || sinceEvents.elapsed() >= 20) {
                // The timer is not valid on the first call, so events run at once and after that
                // at most every 20 ms. This is where a click on BuCancel_ or an Escape gets
                // through.
                QCoreApplication::processEvents();
                sinceEvents.start();
            }
            // Read after the events have run, so a stop request that has just come in counts in
            // this same call.
            return !abortFlag_;
        };
        const CompareOutcome outcome = CompareWithReferenceFolders(tree, folders, progress);
        // Comes before the message box and hide(), since with running_ still set the close
        // handlers would take closing for a stop request.
        SetBusy(false);
        if (outcome == CompareOutcome::Stopped) {
            // Marks may have changed before the stop, so the summary is counted again here too,
            // but no message is shown.
            host_.UpdateSelectionInfo(27799);
            hide();
            return;
        }
        gauge20_->setValue(gauge20_->maximum());
        host_.UpdateSelectionInfo(27782);
        Message(Ids(11), MsgKind::Information, ButtonSet(MsgButton::Ok));
        hide();
        WriteStepLog(kUnit, 9670, "Selection using reference folder successful terminated");
    } catch (...) {
        // The states set so far stay; the dialog stays open.
        SetBusy(false);
        WriteStepLog(kUnit, 4568, "Unexpected error during processing reference folder list!");
        Message(Ids(13), MsgKind::Error, ButtonSet(MsgButton::Ok));
    }
}

void Trefform::BuHelpClick() { host_.ShowHelpTopic(this, kHelpTopic); }

void Trefform::BuCancelClick() {
    // During a compare the button stops it; the run then hides the dialog.
    if (running_) {
        // The dialog is not hidden here, because the compare is still on the stack below this
        // handler and goes on using the controls.
        abortFlag_ = true;
        return;
    }
    hide();
}

void Trefform::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        abortFlag_ = true;
        WriteStepLog("refform", 3993, "Seleection aborted");
        // QDialog answers Escape with reject(). During a run the key is kept from it, and outside
        // a run it closes the dialog as usual.
        if (running_)
            return;
    }
    QDialog::keyPressEvent(event);
}

void Trefform::reject() {
    // Guards the ways of closing that go through QDialog's own reject() and not through the
    // button.
    if (running_) {
        abortFlag_ = true;
        return;
    }
    QDialog::reject();
}

void Trefform::closeEvent(QCloseEvent* event) {
    if (running_) {
        abortFlag_ = true;
        // A close event is accepted unless told otherwise, so without ignore() the window would
        // vanish in the middle of the compare.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace tf
