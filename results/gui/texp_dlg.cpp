/*
 * Lets the user choose export formats and runs the export, from its button or on a call by the
 * program. The dialog reads its controls into settings, gets a snapshot of the data from its host
 * and hands both to an ExportRun, which reports back through the nested Host and its gauges.
 * Window events are processed during a run, so the user can click in the middle of it. Entry
 * points that would start or replace a run therefore check Running() first.
 */
#include "results/gui/texp_dlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "platform/folder_path.h"
#include "results/export/export_dialog_texts.h"
#include "services/gui/show_centered.h"
#include "services/gui/window_translator.h"
#include "services/qkutils.h"

namespace tf {

namespace {

constexpr int kHelpTopic = 10029;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// A progress bar as the writers drive it. Letting window events run after every fifth node of a
// large tree would cost more than the writing, so it happens at most every few milliseconds.
class Texp_dlg::BarGauge final : public ExportGauge {
public:
    explicit BarGauge(QProgressBar* bar) : bar_(bar) { timer_.start(); }

    // A maximum of 0 or less becomes 1, since QProgressBar takes a range of 0 to 0 as a busy
    // indicator. The range goes first because the value is checked against it.
    void Setup(int position, int step, int maximum) override {
        step_ = step;
        bar_->setRange(0, maximum > 0 ? maximum : 1);
        bar_->setValue(std::min(position, bar_->maximum()));
    }
    // The last step is cut to the maximum, as QProgressBar would ignore a value beyond it.
    // Setup(0, 5, 12) steps to 5, 10 and 12.
    void StepIt() override { bar_->setValue(std::min(bar_->value() + step_, bar_->maximum())); }
    void SetPosition(int position) override { bar_->setValue(std::clamp(position, 0, bar_->maximum())); }
    // Handling events here lets clicks reach the dialog while a run is on. The timer restarts
    // afterwards, so the 25 milliseconds count from the end of that handling, however long it
    // took.
    void Pump() override {
        if (timer_.elapsed() >= 25) {
            QCoreApplication::processEvents();
            timer_.restart();
        }
    }

private:
    QProgressBar* bar_;
    int step_ = 1;
    QElapsedTimer timer_;
};

// The run's view of the dialog: it wraps the five bars as gauges and forwards messages and
// packing. It copies the bar pointers, so it can be built only after BuildControls.
class Texp_dlg::Host final : public ExportRunHost {
public:
    explicit Host(Texp_dlg& dlg)
        : dlg_(dlg),
          total_(dlg.QKGauge1_),
          html_(dlg.htmlgauge_),
          doc_(dlg.docgauge_),
          xls_(dlg.xlsgauge_),
          xml_(dlg.xmlgauge_) {}

    ExportGauge& Gauge(ExportGaugeId id) override {
        switch (id) {
        case ExportGaugeId::Html: return html_;
        case ExportGaugeId::Doc: return doc_;
        case ExportGaugeId::Xls: return xls_;
        case ExportGaugeId::Xml: return xml_;
        // The total bar also answers for an id without a case of its own.
        case ExportGaugeId::Total: break;
        }
        return total_;
    }
    void Repaint() override { dlg_.repaint(); }
    void ProcessMessages() override { QCoreApplication::processEvents(); }
    int Message(const std::string& text, MsgKind kind, MsgButtons buttons) override {
        return dlg_.Message(text, kind, buttons);
    }
    void PackExportFile(const std::string& fileName) override { dlg_.dialogHost_.PackExportFile(fileName); }

private:
    Texp_dlg& dlg_;
    BarGauge total_, html_, doc_, xls_, xml_;
};

// The order matters: the translator and the Host need the controls, the run needs the Host, and
// ApplySettings writes to finished controls. The host and the abort flag are held by reference and
// must outlive the dialog.
Texp_dlg::Texp_dlg(ExportDialogHost& host, std::atomic<bool>& abortFlag, QWidget* parent)
    : QDialog(parent), dialogHost_(host), abortFlag_(abortFlag) {
    setObjectName(QStringLiteral("exp_dlg"));
    BuildControls();
    translator_ = new WindowTranslator(this, ExportDialogTexts());
    translator_->Apply();
    host_ = std::make_unique<Host>(*this);
    MakeRun();
    ApplySettings(ExportSettings{});
}

Texp_dlg::~Texp_dlg() = default;

void Texp_dlg::BuildControls() {
    // The helpers take the member pointer by reference and fill it. The check state given here is
    // only a start: the constructor ends with ApplySettings, which overwrites it.
    const auto check = [this](QCheckBox*& box, const char* name, bool on) {
        box = new QCheckBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(on);
    };
    const auto gauge = [this](QProgressBar*& bar, const char* name) {
        bar = new QProgressBar(this);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        bar->setFixedHeight(12);
    };
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    const auto button = [this](QPushButton*& b, const char* name) {
        b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a separator
        // field would press one.
        b->setAutoDefault(false);
    };
    const auto separatorEdit = [this](QLineEdit*& edit, const char* name) {
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        QFont bold = edit->font();
        bold.setBold(true);
        edit->setFont(bold);
        edit->setFixedWidth(24);
        edit->setAlignment(Qt::AlignCenter);
    };

    check(CheckRTF_, "CheckRTF", true);
    check(Checkcsv_, "Checkcsv", true);
    separatorEdit(edit_csv_, "edit_csv");
    check(Checkunicode_, "Checkunicode", true);
    separatorEdit(Edit_unicode_, "Edit_unicode");
    check(Checkhtml_, "Checkhtml", true);
    check(Checkdoc_, "Checkdoc", false);
    check(Checkxls_, "Checkxls", true);
    check(Checkxml_, "Checkxml", true);
    button(BuXMLSettings_, "BuXMLSettings");
    check(check_autoexport_, "check_autoexport", false);
    QFont bold = check_autoexport_->font();
    bold.setBold(true);
    check_autoexport_->setFont(bold);
    button(Buhelp_, "Buhelp");
    button(buexport_, "buexport");
    button(buclose_, "buclose");
    gauge(QKGauge1_, "QKGauge1");
    // Overrides the height of 12 that the helper has just set, so the total bar stands out.
    QKGauge1_->setFixedHeight(16);
    gauge(htmlgauge_, "htmlgauge");
    gauge(docgauge_, "docgauge");
    gauge(xlsgauge_, "xlsgauge");
    gauge(xmlgauge_, "xmlgauge");

    auto* grid = new QGridLayout;
    grid->addWidget(label("Label1"), 0, 0, 1, 3);
    grid->addWidget(CheckRTF_, 1, 0);
    grid->addWidget(Checkcsv_, 2, 0);
    grid->addWidget(label("Label3"), 2, 1, Qt::AlignRight);
    grid->addWidget(edit_csv_, 2, 2);
    grid->addWidget(Checkunicode_, 3, 0);
    grid->addWidget(label("Label4"), 3, 1, Qt::AlignRight);
    grid->addWidget(Edit_unicode_, 3, 2);
    grid->addWidget(Checkhtml_, 4, 0);
    grid->addWidget(htmlgauge_, 4, 1, 1, 2);
    grid->addWidget(Checkdoc_, 5, 0);
    grid->addWidget(docgauge_, 5, 1, 1, 2);
    grid->addWidget(Checkxls_, 6, 0);
    grid->addWidget(xlsgauge_, 6, 1, 1, 2);
    grid->addWidget(Checkxml_, 7, 0);
    grid->addWidget(xmlgauge_, 7, 1, 1, 2);
    grid->addWidget(BuXMLSettings_, 8, 0, 1, 3);
    grid->addWidget(check_autoexport_, 9, 0, 1, 3);
    grid->addWidget(label("sLabel1"), 10, 0, 1, 3);
    grid->addWidget(QKGauge1_, 11, 0, 1, 3);

    auto* label2 = label("Label2");
    label2->setFont(bold);
    label2->setAlignment(Qt::AlignCenter);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Buhelp_);
    buttons->addStretch();
    buttons->addWidget(buexport_);
    buttons->addWidget(buclose_);

    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
    main->addWidget(label2);
    main->setSizeConstraint(QLayout::SetFixedSize);  // a fixed single border

    connect(buexport_, &QPushButton::clicked, this, [this] { buexportClick(); });
    connect(buclose_, &QPushButton::clicked, this, [this] { bucloseClick(); });
    connect(Buhelp_, &QPushButton::clicked, this, [this] { BuhelpClick(); });
    connect(BuXMLSettings_, &QPushButton::clicked, this, [this] { BuXMLSettingsClick(); });
}

// Replaces the run object, so LastXmlExportFile and Running are answered by the new one from then
// on. word_ must be set before the call.
void Texp_dlg::MakeRun() { run_ = std::make_unique<ExportRun>(*host_, abortFlag_, word_); }

void Texp_dlg::SetWordFactory(WordFactory word) {
    // Replacing run_ during a run would destroy the object whose method is still executing, so the
    // new factory is dropped.
    if (Running())
        return;
    word_ = std::move(word);
    MakeRun();
}

void Texp_dlg::SetMessageService(MessageService* service) {
    translator_->SetMessageService(service);
}

bool Texp_dlg::Running() const { return run_->Running(); }

const std::string& Texp_dlg::LastXmlExportFile() const { return run_->LastXmlExportFile(); }

// Reads the controls as they stand, with the separators just as typed, even if empty. The XML
// revision has no control here and comes from the host.
ExportSettings Texp_dlg::Settings() const {
    ExportSettings s;
    s.CSV_Separator = edit_csv_->text().toStdString();
    s.UNI_Separator = Edit_unicode_->text().toStdString();
    s.ExportToHTML = Checkhtml_->isChecked();
    s.ExportToXML = Checkxml_->isChecked();
    s.ExportToDOC = Checkdoc_->isChecked();
    s.ExportToXLS = Checkxls_->isChecked();
    s.ExportToCSV = Checkcsv_->isChecked();
    s.ExportToRTF = CheckRTF_->isChecked();
    s.ExportToUnicode = Checkunicode_->isChecked();
    s.AutoExport = check_autoexport_->isChecked();
    s.XMLRevision = dialogHost_.XmlRevision();
    return s;
}

// Counterpart of Settings, except that XMLRevision is not taken over, as Settings asks the host
// for it each time.
void Texp_dlg::ApplySettings(const ExportSettings& s) {
    edit_csv_->setText(Q(s.CSV_Separator));
    Edit_unicode_->setText(Q(s.UNI_Separator));
    Checkhtml_->setChecked(s.ExportToHTML);
    Checkxml_->setChecked(s.ExportToXML);
    Checkdoc_->setChecked(s.ExportToDOC);
    Checkxls_->setChecked(s.ExportToXLS);
    Checkcsv_->setChecked(s.ExportToCSV);
    CheckRTF_->setChecked(s.ExportToRTF);
    Checkunicode_->setChecked(s.ExportToUnicode);
    check_autoexport_->setChecked(s.AutoExport);
}

bool Texp_dlg::AutoExportChecked() const { return check_autoexport_->isChecked(); }
void Texp_dlg::SetAutoExportChecked(bool on) { check_autoexport_->setChecked(on); }

// Host::Message ends up here, so the run's questions go through the dialog's translator.
int Texp_dlg::Message(const std::string& text, MsgKind kind, MsgButtons buttons) {
    return translator_->MessageDlg(text, kind, buttons);
}

void Texp_dlg::Export(const ExportSnapshot& snapshot) {
    // A local copy that the run may change. Clicks on the check boxes during the run do not alter
    // it.
    ExportSettings settings = Settings();
    lastRun_ = run_->Run(settings, snapshot);
    // A "No" to the Word question stays in the dialog.
    Checkdoc_->setChecked(settings.ExportToDOC);
}

void Texp_dlg::buexportClick() {
    // A second click can arrive through the event handling of a run in progress.
    if (Running())
        return;
    Export(dialogHost_.TakeSnapshot());
    dialogHost_.ExportRunEnded(lastRun_);
}

// Export without a click: it shows the window over the given one, runs, and returns the result.
// Unlike the button it does not call ExportRunEnded. While another run is on it returns Busy and
// leaves lastRun_ alone.
ExportRunResult Texp_dlg::RunAutomatic(QWidget* over) {
    if (Running())
        return ExportRunResult{ExportRunResult::End::Busy, {}, {}};
    const ExportSnapshot snapshot = dialogHost_.TakeSnapshot();
    // Showing a hidden window triggers showEvent, which clears Checkdoc_ if WordInstalled says no.
    // That has to come before Export reads the check boxes.
    ShowCentered(this, over, false);
    // A stale workbook goes first; that it cannot be removed stops nothing.
    std::error_code ec;
    const std::string stale = AddBackslash(snapshot.ExportFolder) + "results.xls";
    // symlink_status does not follow links, so only a real file of that name is removed; a link or
    // a folder stays. A missing file gives no regular file either, and the error code is not
    // looked at.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(stale, ec)))
        std::filesystem::remove(stale, ec);
    Export(snapshot);
    return lastRun_;
}

// Needs no Settings: the check boxes play no part, and lastRun_ keeps the result of the last full
// export. False also stands for a run already in progress.
bool Texp_dlg::RunHtmlExport() {
    if (Running())
        return false;
    return run_->RunHtmlExport(dialogHost_.TakeSnapshot());
}

int Texp_dlg::RunXmlExport() {
    // Here 1000 tells the caller that a run is on; no snapshot is taken then.
    if (Running())
        return 1000;
    return run_->RunXmlExport(dialogHost_.TakeSnapshot());
}

void Texp_dlg::bucloseClick() { hide(); }

void Texp_dlg::BuhelpClick() { dialogHost_.ShowHelpTopic(kHelpTopic); }

void Texp_dlg::BuXMLSettingsClick() { dialogHost_.OpenXmlPreferences(); }

void Texp_dlg::showEvent(QShowEvent* event) {
    const bool word = WordInstalled();
    Checkdoc_->setEnabled(word);
    // The tick is removed too, because Settings reads a disabled box like an enabled one. It does
    // not come back by itself when the box is enabled again.
    if (!word)
        Checkdoc_->setChecked(false);
    // The window can be shown again in the middle of a run, and the progress reached so far must
    // then stay visible.
    if (!Running())
        for (QProgressBar* bar : {QKGauge1_, xmlgauge_, xlsgauge_, docgauge_})
            bar->setValue(0);
    QDialog::showEvent(event);
}

// Stores what the controls show now and only hides the window, so the dialog can be shown again.
// QDialog's own handler, which would go through reject, is not called.
void Texp_dlg::closeEvent(QCloseEvent* event) {
    SaveExportSettings(Settings());
    hide();
    event->accept();
}

}  // namespace tf
