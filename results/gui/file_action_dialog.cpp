/*
 * Carries a file action dialog from its opening to the closing box of a run, while subclasses
 * supply the settings, the Cancel action and the run itself. Open counts the checked files and
 * shows the dialog, and each show outside a run loads the settings before Shown is called. During
 * a run SetBusy locks the controls and Esc raises the abort flag. ReportRun then keeps the report,
 * logs the files left and picks the box.
 */
#include "results/gui/file_action_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

#include "results/file_action_texts.h"
#include "results/gui/file_action_host.h"
#include "services/dialog_texts.h"
#include "services/gui/show_centered.h"
#include "services/gui/window_translator.h"
#include "services/language.h"
#include "services/qkutils.h"
#include "services/steplog.h"

namespace tf {

FileActionDialog::FileActionDialog(FileActionHost& host, const char* objectName, WindowTexts texts, QWidget* parent)
    : QDialog(parent), host_(host) {
    setObjectName(QString::fromLatin1(objectName));
    // The leading space matters, as the text is joined straight to the number: 5 gives "5 files
    // selected!".
    texts.String("CountSuffix", " Dateien selektiert!", " files selected!");
    lang_ = new WindowTranslator(this, std::move(texts));
    lang_->SetMessageService(&host_.Messages());
    connect(lang_, &WindowTranslator::languageApplied, this, [this](int language) { LanguageApplied(language); });
    lbl_count_ = MakeLabel(this, "lbl_count");
    lbl_count_->setAlignment(Qt::AlignCenter);
    MakeNavy(lbl_count_, true);
}

FileActionDialog::~FileActionDialog() = default;

void FileActionDialog::ApplyTexts() { lang_->Apply(); }

void FileActionDialog::LanguageApplied(int) {
    // Below zero until Open has counted, so a language switch before that leaves the label's
    // caption alone.
    if (shownCount_ >= 0)
        lbl_count_->setText(QString::fromStdString(FormatThousandsShown(shownCount_) + Text("CountSuffix")));
}

void FileActionDialog::Open(QWidget* resultWindow) {
    shownCount_ = host_.CountCheckedFiles();
    // The label gets its text before adjustSize, or the dialog would be measured with the old one.
    LanguageApplied(lang_->Language());
    adjustSize();  // centred by the size it shows with
    ShowCentered(this, resultWindow, false);
}

void FileActionDialog::SetBusy(bool busy) {
    // Also keeps showEvent from loading the settings again while the run goes on.
    running_ = busy;
    for (QWidget* w : locked_)
        w->setEnabled(!busy);
}

int FileActionDialog::Message(const std::string& text, MsgKind kind, MsgButtons buttons,
                              std::optional<MsgButton> defaultButton) {
    return lang_->MessageDlg(text, kind, buttons, defaultButton);
}

std::string FileActionDialog::Ids(int number) const { return lang_->Ids(number); }
std::string FileActionDialog::Text(const std::string& key) const { return lang_->GetText(key); }
int FileActionDialog::Language() const { return lang_->Language(); }

void FileActionDialog::ReportRun(const ActionReport& report, size_t total, const RunTexts& texts,
                                 const std::string& extra) {
    // Stored before a box opens, so LastReport already gives this run while the box is shown.
    lastReport_ = report;
    for (const FailedFile& f : report.Failures)
        WriteStepLog(texts.Unit, texts.Step, "File " + f.Path + " " + texts.NotDone + ", " + FailureReason(f, LangEnglish));
    // An Extra text needs the longer box even when no file was left.
    if (RunComplete(report) && extra.empty()) {
        Message(texts.Done, MsgKind::Information, ButtonSet(MsgButton::Ok));
        return;
    }
    std::string details;
    std::string text = UnfinishedRunText(report, total, Language(), texts.Bytes, details);
    const bool error = report.End == RunEnd::Failed;
    if (error)
        text = texts.Failed + "\r\n\r\n" + text;
    if (!extra.empty())
        text += "\r\n" + extra + "\r\n";
    MessageDlg(host_.Messages(), text, error ? MsgKind::Error : MsgKind::Warning, ButtonSet(MsgButton::Ok),
               std::nullopt, details);
}

void FileActionDialog::keyPressEvent(QKeyEvent* event) {
    // Esc stops a run after the file in hand; it never closes the dialog.
    if (event->key() == Qt::Key_Escape) {
        // Raised outside a run too, and not lowered in this class. A run that takes it as its stop
        // flag must find it false at the start, or it ends before the first file.
        abortFlag_ = true;
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FileActionDialog::showEvent(QShowEvent* event) {
    // A dialog shown again in the middle of a run keeps its controls as they are.
    if (!running_) {
        LoadSettings();
        Shown();
    }
    QDialog::showEvent(event);
}

void FileActionDialog::hideEvent(QHideEvent* event) {
    SaveSettings();
    QDialog::hideEvent(event);
}

void FileActionDialog::closeEvent(QCloseEvent* event) {
    // The close itself is refused, so whether the dialog goes away is up to ExitClick, as with the
    // Cancel button.
    event->ignore();
    ExitClick();
}

QProgressBar* MakeGauge(QWidget* parent, const char* name, int height) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    // Fits a gauge in percent; one that counts files gets its maximum from DialogProgress.
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setFixedHeight(height);
    return bar;
}

void MakeRedBold(QWidget* widget) {
    QFont bold = widget->font();
    bold.setBold(true);
    widget->setFont(bold);
    QPalette red = widget->palette();
    // ButtonText colours the captions of buttons; MakeNavy sets WindowText instead, the role that
    // labels draw with.
    red.setColor(QPalette::ButtonText, QColor(255, 0, 0));
    widget->setPalette(red);
}

void MakeNavy(QWidget* widget, bool bold) {
    if (bold) {
        QFont font = widget->font();
        font.setBold(true);
        widget->setFont(font);
    }
    QPalette navy = widget->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    widget->setPalette(navy);
}

}  // namespace tf
