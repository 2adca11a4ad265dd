#pragma once
#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "app/search/search_observer.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class QFrame;
class QMenu;

namespace tf {

class WindowTranslator;

// What the main window asks of the program: the start-up and close sequences and the other windows.
class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;
    // The first activation's start-up; runs once, after the window is shown.
    virtual void StartUp() = 0;
    // Every later activation: the saved result is offered when it exists.
    virtual void Activated() = 0;
    // The close sequence; false refuses the close.
    virtual bool CloseQuery() = 0;
    // Esc: raises the stop flag of the running search or export; false when it was raised already.
    virtual bool Abort() = 0;
    virtual void ShowJobWindow() = 0;  // centred over the main window, not modal
    virtual void JobLoadCommand() = 0;
    virtual void JobNewCommand() = 0;
    virtual void ShowResults() = 0;
    virtual void LoadSavedResult() = 0;
    virtual void ShowPreferences() = 0;
    virtual void ShowHelpTopic(int topic) = 0;
    virtual void OpenFaq() = 0;
    // True when the updater really started, so the program may end for it.
    virtual bool StartUpdater() = 0;
    // Where the report is saved.
    virtual std::string ExportFolder() = 0;
};

// The main window: the running search report, the progress panel and the way into every other window.
class THauptform final : public QMainWindow, public SearchObserver {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(THauptform)

public:
    explicit THauptform(MainWindowHost& host, QWidget* parent = nullptr);
    ~THauptform() override;

    bool SearchRunning() const { return searchRunning_; }
    void SetButtonsBusy(bool busy) override;
    // The report lines as they stand, and saving them as "Search-Log.html" in the export folder.
    const std::vector<std::string>& ReportLines() const { return report_; }
    void ClearReport();
    bool SaveReport();
    void ShowProgressPanel(bool visible);
    void SetLoadResultVisible(bool visible);
    // The results button, enabled once a search has presented its result.
    void EnableResults();
    // The window's own texts (IDS_ numbers) in the active language.
    std::string Ids(int number) const;
    // Ends the start-up phase for good, so later activations only offer the saved result.
    void StartUpDone() { startingUp_ = false; }
    // The main window closes through the program's close sequence; once it has run, every close goes through.
    void MarkClosed() { closed_ = true; }
    bool CloseSequenceDone() const { return closed_; }

    // Search observer.
    void Report(const ReportLine& line) override;
    void ProgressReset(int64_t maximum) override;
    void ProgressPosition(int64_t position) override;
    void ProgressStep(int64_t step) override;
    void SetStaticFile(const std::string& path) override;
    void SetStaticCalc(const std::string& text) override;
    void SetSizeLabel(const std::string& text) override;
    void SetTimeLabel(const std::string& text) override;
    void Pump() override;
    void ShowMessage(MessageKind kind, const std::string& text) override;

    // The welcome text of the report, in the active language.
    static std::vector<std::string> WelcomeText(int language);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void AddReportHtml(const std::string& html);
    void AppendReportHtml(const std::string& html);
    void buloadClick();
    void buresultClick();
    void lbl_settingsClick();
    void HyperLabel1Click();
    void PopupHelp();

    MainWindowHost& host_;
    std::unique_ptr<WindowTranslator> siLang1;
    std::vector<std::string> report_;
    bool startingUp_ = true;
    bool searchRunning_ = false;
    bool closed_ = false;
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
