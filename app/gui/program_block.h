/*
 * Joins the program's windows in one object that owns them and implements the host interfaces they
 * call. A window asks for what it needs through its interface, and the object answers with another
 * window, a service or a state member; a search or export run reports back the same way. The
 * windows are held by unique_ptr in an order that matters at destruction, which goes from the last
 * member to the first. The export folder, the running search and the abort flag are state that
 * several of the groups share.
 */
#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/gui/action_hosts.h"
#include "app/gui/job_form_host.h"
#include "app/gui/thauptform.h"
#include "app/search_run.h"
#include "results/viewer_library.h"
#include "results/gui/tcompprog.h"
#include "results/gui/tfileman.h"
#include "results/gui/tmove_dlg.h"
#include "results/gui/trefform.h"
#include "results/gui/texp_dlg.h"
#include "results/gui/tres_dlg.h"
#include "results/gui/tzip_dlg.h"
#include "services/gui/tpref_dlg.h"
#include "services/gui/ttips.h"

namespace tf {

// Named only through pointers and references here, so a declaration is enough.
class TJobForm;
class TMyHint;
class QtDialogLanguage;
class PowerOff;
class PowerStatus;
class ScreenSaver;

// The program: creates every window once, in order, hands each the part of itself that window needs,
// and runs the sequences that tie them together: the start-up, what follows a search, and the close.
class ProgramBlock final : public MainWindowHost,
                           public JobFormHost,
                           public ResultWindowHost,
                           public PreferencesHost,
                           public ExportDialogHost,
                           public TipsHost,
                           public ArchiveDialogHost,
                           public SearchRunHost {
public:
    // The command line is copied; the four device objects are referenced and must outlive the
    // program block.
    ProgramBlock(const CommandLine& commandLine, PowerOff& powerOff, PowerStatus& power, ScreenSaver& screenSaver,
                 Trash& trash);
    ~ProgramBlock() override;
    // The windows and hosts are given references to this object, so a copy would leave them tied
    // to the original.
    ProgramBlock(const ProgramBlock&) = delete;
    ProgramBlock& operator=(const ProgramBlock&) = delete;

    // The window accessors dereference without a test; they are valid once the constructor has
    // created the windows.
    THauptform& MainWindow() { return *main_; }
    TJobForm& JobWindow() { return *job_; }
    Tres_dlg& ResultWindow() { return *results_; }
    Tpref_dlg& Preferences() { return *prefs_; }
    Texp_dlg& ExportWindow() { return *exports_; }
    Ttips& TipsWindow() { return *tips_; }
    Tzip_dlg& ArchiveWindow() { return *zip_; }
    Trefform& ReferenceWindow() { return *references_; }
    Tfileman& DeleteWindow() { return *fileman_; }
    Tmove_Dlg& MoveWindow() { return *move_; }
    Trash& RecycleBin() { return trash_; }
    const TMyHint& Hints() const { return *hints_; }
    const QtDialogLanguage& QtLanguage() const { return *qtLanguage_; }
    const CommandLine& Options() const { return commandLine_; }
    void Show();
    // The result of the last search that found duplicates.
    std::shared_ptr<const SearchResult> LastResult() const { return lastResult_; }

    // A failure that nothing caught: logged, shown, every loop stopped; the program then ends.
    void GlobalExceptHandler(const std::string& errorClass, const std::string& message);

    // ---- the main window
    void StartUp() override;
    void Activated() override;
    bool CloseQuery() override;
    bool Abort() override;
    void ShowJobWindow() override;
    void JobLoadCommand() override;
    void JobNewCommand() override;
    void ShowResults() override;
    void LoadSavedResult() override;
    void ShowPreferences() override;
    // The form without a window, for the main window; the overload taking a QWidget* answers the
    // job window.
    void ShowHelpTopic(int topic) override;
    void OpenFaq() override;
    bool StartUpdater() override;
    std::string ExportFolder() override { return exportFolder_; }

    // ---- the job window
    std::vector<Drive> Drives() override;
    void RunSearch(const JobSettings& job) override;
    void ShowMainWindow() override;
    void ShowHelpTopic(QWidget* window, int topic) override;
    void ShowHintTopic(QWidget* window, int topic) override;
    void ShowPreferencesPage(PreferencesPage page) override;

    // ---- the result window
    bool WarnImportantOn() override;
    void TurnImportantWarningOff() override;
    void SetLoadResultVisible(bool visible) override;
    std::string AssociatedProgram(const std::string& file) override;
    std::string FileOwner(const std::string& file) override;
    SearchFacts LoadedResultFacts() override;
    JobDialogs& Dialogs() override;
    MessageService& Messages() override;
    std::vector<std::string> MountPoints() override;
    bool CommandsBlocked() override;
    void OpenDeleteDialog() override;
    void OpenMoveDialog() override;
    void OpenArchiveDialog() override;
    void OpenExportDialog() override;
    void OpenReferenceFolders() override;
    void ShowJobWindow(bool excludePage) override;
    void AddExcludes(const std::vector<std::string>& entries, bool save) override;
    void ShowInViewer(int language, const std::string& path) override;
    bool ConfirmAppStart() override;
    bool OpenWithAssociatedProgram(const std::string& path) override;
    void OpenFolder(const std::string& folder) override;
    bool RunHtmlExport() override;
    int RunXmlExport() override;
    void ResultWindowClosed() override;

    // ---- the preferences and the tips
    void ShowExportDialog() override;
    void ShowTips() override;
    void TipsOnStartChanged(bool on) override;
    // The folder is stored as given and must end in "/", as Activated() appends a file name to it
    // directly.
    void SetExportFolder(const std::string& folder) override { exportFolder_ = folder; }
    std::optional<std::string> ChooseFolder(QWidget* parent, const QString& caption, const QString& start) override;
    void PrintHtml(QWidget* parent, const QString& html) override;
    void StartTipsTurnedOff() override;

    // ---- the export dialog
    ExportSnapshot TakeSnapshot() override;
    void PackExportFile(const std::string& fileName) override;
    void OpenXmlPreferences() override;
    std::string XmlRevision() override;
    void ExportRunEnded(const ExportRunResult& result) override;

    // ---- the archive dialog
    ResultTree& Tree() override;
    void DisableFileNode(const std::string& path) override;
    void ShowResultWindow() override;
    // A reference, so that the archive dialog works with the very flag that Abort() raises.
    std::atomic<bool>& AbortFlag() override { return abortFlag_; }
    PowerOff& Power() override { return powerOff_; }
    void CloseProgram() override;
    std::string SqxLibraryPath() override { return {}; }

    // ---- what follows a search
    void BeforeSearch() override;
    // Only the pointer is kept. It has to be reset to null before the search is destroyed, since
    // Abort() calls through it whenever it is set.
    void SearchRunning(Search* search) override { running_ = search; }
    void PresentResult(std::shared_ptr<const SearchResult> result) override;
    void AutoExport() override;
    void WriteNothingFoundLog(const SearchFacts& facts) override;
    void SearchFailed(const std::string& errorClass, const std::string& message) override;
    void AfterSearch() override;
    void CloseMainWindow() override;

private:
    void Create();
    void EnvironmentReport();
    void CheckVersionChange();
    void CenterOverMain(QWidget* window);
    bool FileWorkRunning() const;

    CommandLine commandLine_;
    PowerOff& powerOff_;
    PowerStatus& power_;
    ScreenSaver& screenSaver_;
    Trash& trash_;
    // Created in the initialiser list, so Dialogs() already works while the windows are being
    // constructed.
    std::unique_ptr<JobDialogs> dialogs_;
    TMyHint* hints_ = nullptr;  // owned by the main window
    std::unique_ptr<QtDialogLanguage> qtLanguage_;
    // Declared before the other windows and so destroyed after them; the hint object goes with it.
    std::unique_ptr<THauptform> main_;
    std::unique_ptr<Tres_dlg> results_;
    std::unique_ptr<Tpref_dlg> prefs_;
    std::unique_ptr<Ttips> tips_;
    std::unique_ptr<Texp_dlg> exports_;
    // Stands before zip_, which is given a reference to it and is destroyed first.
    std::unique_ptr<Tcompprog> compprog_;
    std::unique_ptr<Tzip_dlg> zip_;
    // Each host stands before its dialog, so the dialog is destroyed while its host still exists.
    std::unique_ptr<DeleteDialogHost> deleteHost_;
    std::unique_ptr<Tfileman> fileman_;
    std::unique_ptr<MoveDialogHost> moveHost_;
    std::unique_ptr<Tmove_Dlg> move_;
    std::unique_ptr<ResultWindowReferenceHost> referenceHost_;
    std::unique_ptr<Trefform> references_;
    std::unique_ptr<ViewerLibrary> viewer_;
    std::unique_ptr<TJobForm> job_;

    // Set by SetExportFolder(); the export snapshot, the nothing-found log and the test for
    // Treedata.dat use it.
    std::string exportFolder_;
    // Filled once in Create() and copied into the context of each search; empty when the system
    // query failed.
    std::string osName_;
    uint64_t freeMemoryAtStart_ = 0;
    bool startedUp_ = false;
    bool closeConfirmed_ = false;
    int exitStatus_ = 0;  // 2: an unattended job that could not run
    // Not owned; Abort() takes null to mean that no search runs.
    Search* running_ = nullptr;
    // Null until PresentResult() is first called; a later search replaces it only when it presents
    // a result.
    std::shared_ptr<const SearchResult> lastResult_;
    // Abort() raises it during a search too, next to the search's own stop. Being atomic, it may
    // be read from another thread.
    std::atomic<bool> abortFlag_{false};  // Esc when no search runs: stops an export run
};

}  // namespace tf
