#pragma once
#include <QDialog>
#include <atomic>
#include <memory>
#include <string>

#include "results/export/export_run.h"
#include "results/export/export_snapshot.h"
#include "results/export/word_document.h"
#include "services/inis.h"

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tf {

class MessageService;
class WindowTranslator;

// What the export dialog needs of the rest of the program.
class ExportDialogHost {
public:
    virtual ~ExportDialogHost() = default;
    // The snapshot of the result tree and the preferences, taken when a run starts.
    virtual ExportSnapshot TakeSnapshot() = 0;
    // Packs the XML file into an archive when the preferences ask for it.
    virtual void PackExportFile(const std::string& fileName) = 0;
    virtual void ShowHelpTopic(int topic) = 0;
    // Shows the preferences on their XML page (and notes that this dialog called them).
    virtual void OpenXmlPreferences() = 0;
    // The preferences' XML revision text, which the dialog's settings group carries.
    virtual std::string XmlRevision() = 0;
    // A run the user started from the dialog has ended; the program decides what follows.
    virtual void ExportRunEnded(const ExportRunResult& result) = 0;
};

// The export dialog: which formats to write, their separators, the automatic export after a search,
// and the run that writes them into the export folder.
class Texp_dlg final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Texp_dlg)

public:
    // AbortFlag: the program's stop flag (Esc in the main window).
    Texp_dlg(ExportDialogHost& host, std::atomic<bool>& abortFlag, QWidget* parent = nullptr);
    ~Texp_dlg() override;

    // Null: the program's message service.
    void SetMessageService(MessageService* service);
    void SetWordFactory(WordFactory word);

    // The settings group of the dialog's controls and the XML revision.
    ExportSettings Settings() const;
    void ApplySettings(const ExportSettings& settings);
    bool AutoExportChecked() const;
    void SetAutoExportChecked(bool on);

    // The export run over every chosen format. Does nothing while a run goes on.
    void buexportClick();
    void bucloseClick();
    void BuhelpClick();
    void BuXMLSettingsClick();
    // The single formats the result window offers.
    bool RunHtmlExport();
    int RunXmlExport();

    // The automatic export after a search: shown centred over Over (not modal), a stale
    // "results.xls" removed, then the run.
    ExportRunResult RunAutomatic(QWidget* over);

    bool Running() const;
    const ExportRunResult& LastRun() const { return lastRun_; }
    const std::string& LastXmlExportFile() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class Host;
    class BarGauge;

    void BuildControls();
    void MakeRun();
    void Export(const ExportSnapshot& snapshot);
    int Message(const std::string& text, MsgKind kind, MsgButtons buttons);

    QCheckBox* CheckRTF_ = nullptr;
    QCheckBox* Checkcsv_ = nullptr;
    QLineEdit* edit_csv_ = nullptr;
    QCheckBox* Checkunicode_ = nullptr;
    QLineEdit* Edit_unicode_ = nullptr;
    QCheckBox* Checkhtml_ = nullptr;
    QCheckBox* Checkdoc_ = nullptr;
    QCheckBox* Checkxls_ = nullptr;
    QCheckBox* Checkxml_ = nullptr;
    QPushButton* BuXMLSettings_ = nullptr;
    QCheckBox* check_autoexport_ = nullptr;
    QPushButton* Buhelp_ = nullptr;
    QPushButton* buexport_ = nullptr;
    QPushButton* buclose_ = nullptr;
    QProgressBar* QKGauge1_ = nullptr;
    QProgressBar* htmlgauge_ = nullptr;
    QProgressBar* docgauge_ = nullptr;
    QProgressBar* xlsgauge_ = nullptr;
    QProgressBar* xmlgauge_ = nullptr;

    ExportDialogHost& dialogHost_;
    std::atomic<bool>& abortFlag_;
    WindowTranslator* translator_ = nullptr;
    std::unique_ptr<Host> host_;
    std::unique_ptr<ExportRun> run_;
    WordFactory word_ = RtfWordFactory();
    ExportRunResult lastRun_;
};

}  // namespace tf
