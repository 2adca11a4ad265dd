#pragma once
#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/search/search_observer.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class QFrame;
class QMenu;

namespace tf {

class WindowTranslator;
class PowerOff;

// How the main window reaches the other windows; the program block fills it once all exist.
struct MainWindowLinks {
    std::function<void()> ShowJobWindow;             // centred over the main window, not modal
    std::function<void()> JobLoadCommand;            // the job window's load command
    std::function<void()> JobNewCommand;             // the job window's new-job command
    std::function<void(const std::string&)> LoadJobFile;
    std::function<void(const std::string&)> NewJobForFolder;
    std::function<void()> StartSearch;               // the job window's start button
    std::function<bool()> DateKindAccess;            // the job's date kind is last access
    std::function<void()> ShowResults;               // the result window, centred, not modal
    std::function<void()> LoadSavedResult;           // the result window's load command
    std::function<void(const SearchResult&)> PresentResult;
    std::function<void(bool german, bool access)> SetResultCaptions;
    std::function<void(bool)> EnableSavedResult;     // the result window's load menu item
    std::function<void()> ShowPreferences;
    std::function<void()> ShowTips;                  // the tips, modal, centred
    std::function<bool()> TipsOnStart;
    std::function<void()> AutoExport;                // the export run over the result
    std::function<void()> WriteNothingFoundLog;
    std::function<void(int)> ShowHelpTopic;
    std::function<void()> OpenFaq;
    std::function<bool()> StartUpdater;              // true when the updater really started
    std::function<bool()> RestorePointsAvailable;
    std::function<void()> SaveSettings;              // the archive and export settings, at close
    std::function<bool()> AbortPending;              // the running search was already asked to stop
};

// The main window: the running search report, the progress panel and the way into every other window.
class THauptform final : public QMainWindow, public SearchObserver {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(THauptform)

public:
    THauptform(CommandLine commandLine, PowerOff& powerOff, QWidget* parent = nullptr);
    ~THauptform() override;

    void SetLinks(MainWindowLinks links) { links_ = std::move(links); }
    void SetAbortPending(std::function<bool()> pending) { links_.AbortPending = std::move(pending); }
    const CommandLine& Options() const { return commandLine_; }
    bool SearchRunning() const { return searchRunning_; }
    // Raised by Esc; a search polls it through the pump.
    std::function<void()> OnAbort;

    // The first activation's start-up; runs once, after the window is shown.
    void StartUp();
    void SetButtonsBusy(bool busy) override;
    // The report lines as they stand, and saving them as "Search-Log.html" in the export folder.
    const std::vector<std::string>& ReportLines() const { return report_; }
    void ClearReport();
    bool SaveReport();
    void ShowProgressPanel(bool visible);
    const std::string& JobFolder() const { return jobFolder_; }
    const std::string& ExportFolder() const { return exportFolder_; }
    void SetExportFolder(const std::string& folder) { exportFolder_ = folder; }
    void SetLoadResultVisible(bool visible);
    const std::string& OSName() const { return osName_; }
    // Closes through the close sequence, which runs once however often it is asked for.
    bool CloseSequenceDone() const { return closed_; }

    // Search observer.
    void ReportLine(const std::string& id, const std::string& html) override;
    void ProgressReset(int64_t maximum) override;
    void ProgressPosition(int64_t position) override;
    void ProgressStep(int64_t step) override;
    void SetStaticFile(const std::string& path) override;
    void SetStaticCalc(const std::string& text) override;
    void SetSizeLabel(const std::string& text) override;
    void SetTimeLabel(const std::string& text) override;
    void Pump() override;
    void ShowMessage(MessageKind kind, const std::string& text) override;
    void PresentResult(const SearchResult& result) override;
    void AutoExport() override;
    void WriteNothingFoundLog() override;
    void CloseMainWindow() override;

    // A failure that nothing caught: logged, shown, every loop stopped; the program then ends.
    void GlobalExceptHandler(const std::string& errorClass, const std::string& message);

    // The welcome text of the report, in the active language.
    static std::vector<std::string> WelcomeText(int language);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    void EnvironmentReport();
    void CheckVersionChange();
    void CheckSavedResult();
    void PopupHelp();
    bool RunCloseSequence();
    std::string Ids(int number) const;

    CommandLine commandLine_;
    PowerOff& powerOff_;
    MainWindowLinks links_;
    std::unique_ptr<WindowTranslator> siLang1;
    std::vector<std::string> report_;
    std::string osName_;
    std::string jobFolder_;
    std::string exportFolder_;
    bool startingUp_ = true;
    bool searchRunning_ = false;
    bool closed_ = false;
    bool closeRequested_ = false;
    bool closeConfirmed_ = false;
    uint64_t freeMemoryAtStart_ = 0;
    int64_t progressValue_ = 0;
    int64_t lastPumpTick_ = 0;

    QPushButton* buload = nullptr;
    QPushButton* buresult = nullptr;
    QPushButton* BuLoadResult = nullptr;
    QPushButton* Buclose = nullptr;
    QLabel* lbl_settings = nullptr;
    QLabel* HyperLabel1 = nullptr;
    QLabel* Image1 = nullptr;
    QTextBrowser* statmemo = nullptr;
    QMenu* PopStats = nullptr;
    QMenu* PopupHelpMenu = nullptr;
    QFrame* Progress_Panel = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Static_file = nullptr;
    QProgressBar* Progress = nullptr;
    QLabel* lbl_time = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* static_calc = nullptr;
    QLabel* lbl_size = nullptr;
};

// The job folder: "JobDir" or the documents folder + "Tandriflex/jobs/", created when missing;
// the program folder when it cannot be created.
std::string GetJobDir();

}  // namespace tf
