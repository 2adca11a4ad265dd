#pragma once
#include <memory>

#include "app/command_line.h"
#include "app/gui/job_form_host.h"
#include "app/search/grouping.h"

namespace tf {

class THauptform;
class Tres_dlg;
class TJobForm;
class Tpref_dlg;
class Ttips;
class PowerOff;
class PowerStatus;
class ScreenSaver;
class Search;

// The program: creates every window once, in order, and wires them to each other.
class ProgramBlock final : public JobFormHost {
public:
    ProgramBlock(const CommandLine& commandLine, PowerOff& powerOff, PowerStatus& power, ScreenSaver& screenSaver);
    ~ProgramBlock() override;
    ProgramBlock(const ProgramBlock&) = delete;
    ProgramBlock& operator=(const ProgramBlock&) = delete;

    THauptform& MainWindow() { return *main_; }
    TJobForm& JobWindow() { return *job_; }
    Tres_dlg& ResultWindow() { return *results_; }
    Tpref_dlg& Preferences() { return *prefs_; }
    void Show();
    std::shared_ptr<const SearchResult> LastResult() const { return lastResult_; }

    // What the job window needs of the program.
    SearchObserver& Observer() override;
    PowerStatus& Power() override { return power_; }
    ScreenSaver& Saver() override { return screenSaver_; }
    PowerOff& Shutdown() override { return powerOff_; }
    void FillSearchContext(SearchContext& context) override;
    void SetAutoExport() override { autoExport_ = true; }
    void BeforeSearch() override;
    void SearchStarted(Search& search) override { running_ = &search; }
    void SearchFinished(Search& search) override;
    void EnableResults() override {}
    void HideProgress() override;
    void ShowMainWindow() override;
    void CloseForShutdown() override;
    void ShowHelpTopic(QWidget* window, int topic) override;
    void ShowPreferencesPage(PreferencesPage page) override;

private:
    void CenterOverMain(QWidget* window);

    PowerOff& powerOff_;
    PowerStatus& power_;
    ScreenSaver& screenSaver_;
    std::unique_ptr<THauptform> main_;
    std::unique_ptr<Tres_dlg> results_;
    std::unique_ptr<Tpref_dlg> prefs_;
    std::unique_ptr<Ttips> tips_;
    std::unique_ptr<TJobForm> job_;
    Search* running_ = nullptr;
    bool autoExport_ = false;
    std::shared_ptr<const SearchResult> lastResult_;
};

}  // namespace tf
