#pragma once
#include <QDialog>
#include <atomic>
#include <functional>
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

// The export dialog: which formats to write, their separators, the automatic export after a search,
// and the run that writes them into the export folder. The main window supplies what the run reads
// of the rest of the program through the setters.
class Texp_dlg final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Texp_dlg)

public:
    explicit Texp_dlg(QWidget* parent = nullptr);
    ~Texp_dlg() override;

    // Takes the snapshot of the result tree, the job and the preferences when a run starts.
    void SetSnapshotProvider(std::function<ExportSnapshot()> provider) { provider_ = std::move(provider); }
    // The program's abort flag (Esc in the main window); until set, the dialog's own.
    void SetAbortFlag(std::atomic<bool>* flag);
    // Closes the main window at the end of an unattended run.
    void SetCloseMainWindow(std::function<void()> close) { closeMainWindow_ = std::move(close); }
    // Packs the XML file into an archive when the preferences ask for it.
    void SetPackExportFile(std::function<void(const std::string&)> pack) { packExportFile_ = std::move(pack); }
    void SetShowHelpTopic(std::function<void(int)> show) { showHelpTopic_ = std::move(show); }
    // Shows the preferences on their XML page (and notes that this dialog called them).
    void SetOpenXmlPreferences(std::function<void()> open) { openXmlPreferences_ = std::move(open); }
    // Null: the program's message service.
    void SetMessageService(MessageService* service);
    void SetWordFactory(WordFactory word);
    // The preferences' XML revision text, which the settings group carries; until set, the text applied last.
    void SetXmlRevisionSource(std::function<std::string()> source) { xmlRevisionSource_ = std::move(source); }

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
    void RunAutomatic(QWidget* over);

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

    WindowTranslator* translator_ = nullptr;
    std::unique_ptr<Host> host_;
    std::unique_ptr<ExportRun> run_;
    std::atomic<bool> ownAbortFlag_{false};
    std::atomic<bool>* abortFlag_ = &ownAbortFlag_;
    WordFactory word_ = RtfWordFactory();
    std::string xmlRevision_ = "2";
    ExportRunResult lastRun_;

    std::function<ExportSnapshot()> provider_;
    std::function<void()> closeMainWindow_;
    std::function<void(const std::string&)> packExportFile_;
    std::function<void(int)> showHelpTopic_;
    std::function<void()> openXmlPreferences_;
    std::function<std::string()> xmlRevisionSource_;
};

}  // namespace tf
