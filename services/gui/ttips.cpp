/*
 * Shows one line of a tip file at a time in a small modal dialog. Showing the dialog picks a
 * starting tip with the help of a random number, and the Next button moves on from there. Both
 * paths read the file afresh and share the position through TipIndex(), which is written only
 * together with a new text in the memo. Failures end in a translated error box and leave the shown
 * tip as it was.
 */
#include "services/gui/ttips.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "services/program_folders.h"
#include "services/gui/window_translator.h"
#include "services/language.h"
#include "services/qkutils.h"
#include "services/tips.h"

namespace tf {

namespace {

// Each entry pairs a control's object name with its German and English text, so a control renamed
// in the constructor has to be renamed here too.
WindowTexts TipsTexts() {
    WindowTexts t;
    t.Caption("Ttips", "Ein Tipp von Tandriflex:", "A tip from Tandriflex:")
        .Caption("Label1", "Wußten Sie schon ?", "Do you know?")
        .Caption("BuNext", "Nächster", "Next")
        .Caption("BuClose", "Schließen", "Close")
        .Caption("CheckTipOnStart", "Bei Programmstart anzeigen", "Show next program start");
    return t;
}

}  // namespace

Ttips::Ttips(TipsHost& host, QWidget* parent) : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("Ttips"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    picture->setFixedSize(24, 24);
    Label1_ = new QLabel(panel);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Memo1_ = new QPlainTextEdit(panel);
    Memo1_->setObjectName(QStringLiteral("Memo1"));
    Memo1_->setReadOnly(true);
    Memo1_->setFixedSize(313, 89);
    BuNext_ = new QPushButton(panel);
    BuNext_->setObjectName(QStringLiteral("BuNext"));
    BuNext_->setDefault(true);
    BuClose_ = new QPushButton(panel);
    BuClose_->setObjectName(QStringLiteral("BuClose"));
    CheckTipOnStart_ = new QCheckBox(panel);
    CheckTipOnStart_->setObjectName(QStringLiteral("CheckTipOnStart"));
    CheckTipOnStart_->setChecked(true);

    auto* head = new QHBoxLayout;
    head->addWidget(picture);
    head->addWidget(Label1_, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BuNext_);
    buttons->addWidget(BuClose_);
    buttons->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(Memo1_);
    middle->addLayout(buttons);
    auto* inner = new QVBoxLayout(panel);
    inner->addLayout(head);
    inner->addLayout(middle);
    inner->addWidget(CheckTipOnStart_);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(panel);

    connect(BuNext_, &QPushButton::clicked, this, &Ttips::BuNextClick);
    connect(BuClose_, &QPushButton::clicked, this, &Ttips::BuCloseClick);
    connect(CheckTipOnStart_, &QCheckBox::clicked, this, &Ttips::CheckTipOnStartClick);

    // Created after the controls, whose object names match the keys in TipsTexts().
    lang_ = new WindowTranslator(this, TipsTexts());
    lang_->Apply();
    setFixedSize(410, 214);
}

Ttips::~Ttips() = default;

void Ttips::SetMessageService(MessageService* service) { lang_->SetMessageService(service); }

QString Ttips::ShownTip() const { return Memo1_->toPlainText(); }

// The file name is appended without a separator, so the folder has to end with one. The path is
// worked out on each call and so follows the active language.
std::string Ttips::TipFile() const {
    const std::string folder = ProgramFolder().empty() ? GetProgramDir() : ProgramFolder();
    return folder + TipFileName(ActiveLanguage());
}

void Ttips::ShowError(const char* id) {
    lang_->MessageDlg(LangText(id), MsgKind::Error, ButtonSet(MsgButton::Ok));
}

void Ttips::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; they must not replace the tip being read.
    if (!event->spontaneous())
        FormShow();
}

void Ttips::FormShow() {
    try {
        std::vector<std::string> lines;
        if (!ReadTipFile(TipFile(), lines)) {
            ShowError("ID2005");
            return;
        }
        // bounded(0) has no valid index to give, so an empty file leaves the memo alone without a
        // message.
        if (lines.empty())
            return;
        const int count = static_cast<int>(lines.size());
        // With 5 lines the generator yields 0 to 4; Random, when set, takes its place and gets the
        // same count.
        const int random = Random ? Random(count) : static_cast<int>(QRandomGenerator::global()->bounded(count));
        if (const auto index = StartTipIndex(lines, random)) {
            TipIndex() = *index;
            Memo1_->setPlainText(QString::fromUtf8(lines[static_cast<size_t>(*index)]));
        }
    } catch (...) {
        ShowError("ID2006");
    }
}

void Ttips::BuNextClick() {
    try {
        std::vector<std::string> lines;
        std::optional<int> next;
        // An unreadable file leaves next empty, so it ends in the same message as having no next
        // tip.
        if (ReadTipFile(TipFile(), lines))
            next = NextTipIndex(TipIndex(), lines.size());
        if (!next) {
            ShowError("ID2007");
            return;
        }
        TipIndex() = *next;
        Memo1_->setPlainText(QString::fromUtf8(lines[static_cast<size_t>(*next)]));
    } catch (...) {
        ShowError("ID2007");
    }
}

// The title bar's close button also arrives here, since QDialog turns a close into reject().
void Ttips::BuCloseClick() { accept(); }

// Esc presses the close button, which closes with OK.
void Ttips::reject() { BuCloseClick(); }

void Ttips::CheckTipOnStartClick() {
    // clicked comes after the box has toggled, so isChecked() is already the new state; only
    // switching off is reported to the host.
    if (startingUp_ || CheckTipOnStart_->isChecked())
        return;
    host_.StartTipsTurnedOff();
}

}  // namespace tf
