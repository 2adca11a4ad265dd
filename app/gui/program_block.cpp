/*
 * Creates the program's windows at construction and answers their requests, mostly by passing a
 * call to another window or to a service. A search starts in RunSearch, which gathers job,
 * preferences and command line and hands them to SearchRun; that object reports back through
 * members such as BeforeSearch, PresentResult and AfterSearch. abortFlag_ is shared with the
 * export, progress and archive windows, while a running search is stopped through running_.
 * Create() has to finish before the other members are used, since they mostly dereference the
 * windows unchecked.
 */
#include "app/gui/program_block.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QTreeView>

#include "services/program_folders.h"
#include "app/gui/job_dialogs.h"
#include "app/gui/qt_dialog_language.h"
#include "app/gui/tf_application.h"
#include "app/gui/tjobform.h"
#include <QPushButton>
#include "app/search/search_options.h"
#include "platform/associated_program.h"
#include "platform/desktop_shell.h"
#include "platform/file_reader.h"
#include "platform/message_service.h"
#include "results/export/export_source.h"
#include "results/export/nothing_found_log.h"
#include "results/gui/export_columns.h"
#include "results/tree_cells.h"
#include "services/atomic_file.h"
#include "services/file_owner.h"
#include "services/processlog.h"
#include "services/gui/show_centered.h"
#include "services/gui/tmyhint.h"
#include "services/help.h"
#include "services/inis.h"
#include "services/language.h"
#include "services/qkutils.h"
#include "services/steplog.h"
#include "services/sysinfo.h"

namespace tf {

// Create() is called from the body, when all members are initialised, abortFlag_ among them, which
// two of the windows are given at once.
ProgramBlock::ProgramBlock(const CommandLine& commandLine, PowerOff& powerOff, PowerStatus& power,
                           ScreenSaver& screenSaver, Trash& trash)
    : commandLine_(commandLine), powerOff_(powerOff), power_(power), screenSaver_(screenSaver), trash_(trash),
      dialogs_(std::make_unique<QtJobDialogs>()) {
    Create();
}

// Defaulted here and not in the header, where TJobForm and QtDialogLanguage are incomplete types
// that unique_ptr could not delete.
ProgramBlock::~ProgramBlock() = default;

// Every window once, in the program's order; the main window first, so that its creation touches no
// other window.
void ProgramBlock::Create() {
    main_ = std::make_unique<THauptform>(*this);
    // Every hint of the program: pale blue, at most 200 pixels wide, shown after 100 ms.
    hints_ = new TMyHint(main_.get());
    hints_->SetHintColor(ColorFromNumber(0x00EEDEBF));
    hints_->SetWeite(200);
    hints_->Install(qApp);
    TMyHint::SetHintPause(100);
    qtLanguage_ = std::make_unique<QtDialogLanguage>();
    // An exception here gives up only the remaining steps of this block: the windows below are
    // created all the same, and osName_ stays empty if it was not reached.
    try {
        WriteStepLog("main", 54, "-");
        InitOSInfo();
        osName_ = GetOSDescription();
        WriteStepLog("main", 55, "-");
        SetJobFolder(GetJobDir());
    } catch (...) {
        WriteProcessLog(main_->Ids(54));  // the rest of the creation is skipped
    }
    results_ = std::make_unique<Tres_dlg>(*this);
    prefs_ = std::make_unique<Tpref_dlg>(*this);
    tips_ = std::make_unique<Ttips>(*this);
    tips_->CheckTipOnStart()->setChecked(prefs_->TipsOnStartChecked());
    exports_ = std::make_unique<Texp_dlg>(*this, abortFlag_);
    // The progress window is shared by the archive dialog and the export packing, so it comes first.
    compprog_ = std::make_unique<Tcompprog>(abortFlag_);
    zip_ = std::make_unique<Tzip_dlg>(*this, *compprog_);
    // Each host is created before its dialog, which is given a reference to it.
    deleteHost_ = std::make_unique<DeleteDialogHost>(*this);
    fileman_ = std::make_unique<Tfileman>(*deleteHost_);
    moveHost_ = std::make_unique<MoveDialogHost>(*this);
    move_ = std::make_unique<Tmove_Dlg>(*moveHost_);
    referenceHost_ = std::make_unique<ResultWindowReferenceHost>(*results_);
    references_ = std::make_unique<Trefform>(*referenceHost_);
    job_ = std::make_unique<TJobForm>(*this);
    viewer_ = std::make_unique<ViewerLibrary>(ProgramFolder(), AppMessageService());

    // The stored export settings feed two windows: the export dialog, and the preferences, whose
    // revision text is what XmlRevision() and TakeSnapshot() read later.
    const ExportSettings stored = LoadExportSettings();
    exports_->ApplySettings(stored);
    prefs_->SetRevisionText(stored.XMLRevision);
}

void ProgramBlock::Show() { main_->show(); }

void ProgramBlock::CenterOverMain(QWidget* window) {
    // Each window keeps its own size; only its place is chosen here.
    ShowCentered(window, main_.get(), false);
    window->raise();
}

// ---- the main window ---------------------------------------------------------------------------

void ProgramBlock::Activated() {
    // The name is appended directly, so exportFolder_ must end in "/": "/data/out/" gives
    // "/data/out/Treedata.dat". The commands are only switched on here; a missing file leaves them
    // as they are.
    if (IsFile(exportFolder_ + "Treedata.dat")) {
        main_->SetLoadResultVisible(true);
        results_->EnableLoadResult(true);
    }
}

// Returns true when this call raised a new stop, false when one was still pending. With a search
// running, its own AbortPending() decides and abortFlag_ is set along with it. Without one,
// abortFlag_ alone decides, so a second call returns false until something clears the flag, as
// OpenReferenceFolders() does.
bool ProgramBlock::Abort() {
    // The live flag decides: the passes clear it again, and so does every new run.
    if (running_) {
        if (running_->AbortPending())
            return false;
        running_->Abort();
        abortFlag_ = true;
        return true;
    }
    if (abortFlag_)
        return false;
    abortFlag_ = true;
    return true;
}

void ProgramBlock::ShowJobWindow() { CenterOverMain(job_.get()); }
void ProgramBlock::JobLoadCommand() { job_->BuLoadJobClick(); }

void ProgramBlock::JobNewCommand() {
    // The modified mark is cleared first, so that the handler of the New button meets an
    // unmodified job.
    job_->SetJobModified(false);
    job_->BuNewJobClick();
}

void ProgramBlock::ShowResults() { CenterOverMain(results_.get()); }

void ProgramBlock::LoadSavedResult() {
    results_->show();
    results_->Ergebnisladen1Click();
}

void ProgramBlock::ShowPreferences() { CenterOverMain(prefs_.get()); }
// tf:: is needed: without it the member would call itself without end.
void ProgramBlock::ShowHelpTopic(int topic) { tf::ShowHelpTopic(topic); }
void ProgramBlock::OpenFaq() { OpenFaqPage(AppDesktopShell(), ActiveLanguage()); }
bool ProgramBlock::StartUpdater() { return FollowUpdaterLink(AppDesktopShell(), AppMessageService()); }

// ---- the job window ----------------------------------------------------------------------------

std::vector<Drive> ProgramBlock::Drives() { return ListDrives(); }

// A file action or a packing under way keeps the tree it works on.
bool ProgramBlock::FileWorkRunning() const {
    return fileman_->Running() || move_->Running() || compprog_->isVisible();
}

// A call while file work runs does nothing and reports nothing. Otherwise the settings are
// gathered here for this one search, and SearchRun works through them, calling this object back as
// its host.
void ProgramBlock::RunSearch(const JobSettings& job) {
    if (FileWorkRunning())
        return;
    // The start button checks the export dialog's automatic box for a job that exports by itself.
    if (job.chk_export_auto)
        exports_->SetAutoExportChecked(true);
    SearchContext context;
    context.Options = SearchOptionsFrom(job);
    // Loaded anew for each search, so that changes saved since the last one take effect.
    const auto prefs = tf::LoadPreferences();
    context.Prefs.screensaveractive = prefs.ActiveScreensaver;
    context.Prefs.chk_UseAPM = prefs.UseAPM;
    context.Prefs.check_Bat = prefs.CheckBat;
    context.Prefs.chk_percent = prefs.CheckPercent;
    context.Prefs.editpower = prefs.Percent;
    context.MainCaption = main_->windowTitle().toStdString();
    context.OSName = osName_;
    SearchRunFlags flags;
    // Either source is enough; the box may have been checked a few lines above for this job.
    flags.AutoExport = exports_->AutoExportChecked() || commandLine_.OptAutoExport;
    // -autoshutdown implies the end of the program, so it sets AutoEnd without -autoend.
    flags.AutoEnd = commandLine_.OptAutoEnd || commandLine_.OptAutoShutdown;
    SearchRun run(*this, *main_, SearchDevices{power_, screenSaver_, SystemFileReader(), MountTable::ReadSystem(), powerOff_},
                  flags);
    run.Run(job, std::move(context));
}

void ProgramBlock::ShowMainWindow() {
    main_->show();
    main_->raise();
    main_->activateWindow();
}

void ProgramBlock::ShowHelpTopic(QWidget* window, int topic) {
    (void)window;
    tf::ShowHelpTopic(topic);
}

void ProgramBlock::ShowHintTopic(QWidget* window, int topic) {
    (void)window;
    // Nobody asked for it: a missing help file is no reason for a box.
    const HelpOutcome outcome = OpenHelpTopic(AppDesktopShell(), ProgramFolder(), ActiveLanguage(), topic);
    // Any outcome besides Opened and FileMissing is logged as a missing viewer.
    if (outcome != HelpOutcome::Opened)
        WriteStepLog("job", 10062, "Help topic " + std::to_string(topic) + " not shown: " +
                                       (outcome == HelpOutcome::FileMissing ? "no help file" : "no viewer"));
}

void ProgramBlock::ShowPreferencesPage(PreferencesPage page) {
    prefs_->SelectPage(page == PreferencesPage::Xml ? QStringLiteral("Tab_XML") : QStringLiteral("Tab_Paths"));
    CenterOverMain(prefs_.get());
}

// ---- the result window -------------------------------------------------------------------------

bool ProgramBlock::WarnImportantOn() { return tf::LoadPreferences().CheckSysExt; }

void ProgramBlock::TurnImportantWarningOff() {
    // The whole set is loaded, changed in one field and saved, so the other preferences survive.
    // An open preferences window is then reloaded, as it would otherwise go on showing the old
    // state.
    auto prefs = tf::LoadPreferences();
    prefs.CheckSysExt = false;
    tf::SavePreferences(prefs);
    if (prefs_->isVisible())
        prefs_->LoadPreferences();
}

void ProgramBlock::SetLoadResultVisible(bool visible) { main_->SetLoadResultVisible(visible); }
std::string ProgramBlock::AssociatedProgram(const std::string& file) { return GetAssociatedProgram(file); }
std::string ProgramBlock::FileOwner(const std::string& file) { return GetFileOwner(file); }
// The facts are built from what the job window holds at this moment, not from the loaded result.
SearchFacts ProgramBlock::LoadedResultFacts() { return FactsOf(SearchOptionsFrom(job_->Settings())); }
JobDialogs& ProgramBlock::Dialogs() { return *dialogs_; }
MessageService& ProgramBlock::Messages() { return AppMessageService(); }
std::vector<std::string> ProgramBlock::MountPoints() { return ListMountPoints(); }

// ---- the result window's commands --------------------------------------------------------------

bool ProgramBlock::CommandsBlocked() {
    return main_->SearchRunning() || FileWorkRunning();
}

void ProgramBlock::OpenDeleteDialog() { fileman_->Open(results_.get()); }
void ProgramBlock::OpenMoveDialog() { move_->Open(results_.get()); }

void ProgramBlock::OpenArchiveDialog() { zip_->ShowCenteredOver(results_.get()); }
void ProgramBlock::OpenExportDialog() { ShowCentered(exports_.get(), results_.get(), false); }

void ProgramBlock::OpenReferenceFolders() {
    // Abort() without a running search leaves the flag set, so it is cleared before new work
    // begins.
    abortFlag_ = false;
    references_->Open();
}

void ProgramBlock::ShowJobWindow(bool excludePage) {
    CenterOverMain(job_.get());
    if (excludePage)
        job_->BuPathClick(job_->BuExcludes);
}

void ProgramBlock::AddExcludes(const std::vector<std::string>& entries, bool save) {
    // Each text once, checked; the list keeps itself free of duplicates.
    job_->Job().Modify([&](JobSettings& j) {
        for (const std::string& entry : entries)
            j.lb_excludes.Add(entry, true);
    });
    // Marked before the save, so that the save handler meets a modified job; setting it afterwards
    // would mark a saved job as changed.
    job_->SetJobModified(true);
    if (save)
        job_->BuSaveJobClick();
}

void ProgramBlock::ShowInViewer(int language, const std::string& path) { viewer_->ShowInViewer(language, path); }
bool ProgramBlock::ConfirmAppStart() { return tf::LoadPreferences().ConfirmAppstart; }
bool ProgramBlock::OpenWithAssociatedProgram(const std::string& path) { return AppDesktopShell().OpenDocument(path); }
void ProgramBlock::OpenFolder(const std::string& folder) { AppDesktopShell().OpenDocument(folder); }
bool ProgramBlock::RunHtmlExport() { return exports_->RunHtmlExport(); }
int ProgramBlock::RunXmlExport() { return exports_->RunXmlExport(); }
void ProgramBlock::ResultWindowClosed() { ShowMainWindow(); }

// ---- the preferences and the tips --------------------------------------------------------------

void ProgramBlock::ShowExportDialog() { ShowCentered(exports_.get(), prefs_.get(), false); }
void ProgramBlock::ShowTips() { ShowCentered(tips_.get(), prefs_.get(), true); }

void ProgramBlock::TipsOnStartChanged(bool on) {
    // prefs_ is created before tips_, so a call made in between finds no tips window.
    if (tips_)
        tips_->CheckTipOnStart()->setChecked(on);
}

std::optional<std::string> ProgramBlock::ChooseFolder(QWidget* parent, const QString& caption, const QString& start) {
    return ChooseFolderDialog(parent, caption, start);
}

void ProgramBlock::PrintHtml(QWidget* parent, const QString& html) { PrintHtmlDialog(parent, html); }
void ProgramBlock::StartTipsTurnedOff() { prefs_->StartTipsTurnedOff(); }

// ---- the export dialog -------------------------------------------------------------------------

ExportSnapshot ProgramBlock::TakeSnapshot() {
    ExportContext c;
    // While the preferences window is open, its current values count, saved or not; otherwise the
    // stored ones do.
    c.Prefs = prefs_->isVisible() ? prefs_->CurrentPreferences() : tf::LoadPreferences();
    c.XmlRevision = prefs_->RevisionText();
    c.ExportFolder = exportFolder_;
    c.ProgramFolder = ProgramFolder();
    c.CounterText = results_->CounterText().toStdString();
    // Without a tree view the columns and the resolution keep the defaults of ExportContext.
    if (results_->vst1()) {
        c.Columns = ExportColumnsOf(*results_->vst1());
        c.PixelsPerInch = results_->vst1()->logicalDpiX();
    }
    c.OptAutoExport = commandLine_.OptAutoExport;
    return TakeExportSnapshot(results_->Tree(), FolderMarks::ForThisSystem(), c);
}

void ProgramBlock::PackExportFile(const std::string& fileName) {
    // The stored setting decides here, even while the preferences window is open with other
    // values.
    zip_->PackExportFile(fileName, tf::LoadPreferences().ZIPToEXE);
}

void ProgramBlock::OpenXmlPreferences() {
    // Set before the window appears; ShowPreferencesPage() opens the same page without this mark.
    prefs_->SetCalledByExportDialog();
    prefs_->SelectPage(QStringLiteral("Tab_XML"));
    prefs_->show();
    prefs_->raise();
}

std::string ProgramBlock::XmlRevision() { return prefs_->RevisionText(); }

void ProgramBlock::ExportRunEnded(const ExportRunResult& result) {
    // An unattended run ends with its export; a stopped or refused run does not.
    if (result.Ending == ExportRunResult::End::Finished && commandLine_.OptAutoEnd)
        CloseMainWindow();
}

// ---- the archive dialog ------------------------------------------------------------------------

ResultTree& ProgramBlock::Tree() { return results_->Tree(); }
void ProgramBlock::DisableFileNode(const std::string& path) { results_->DisableFileNode(path); }
void ProgramBlock::ShowResultWindow() { results_->show(); }
void ProgramBlock::CloseProgram() { main_->close(); }

// ---- what follows a search ---------------------------------------------------------------------

void ProgramBlock::BeforeSearch() {
    // The result of an earlier search leaves the screen; a search that finds nothing shows none.
    results_->hide();
    // Cleared before the panel and the window are shown, so the old report does not appear with
    // the new search.
    main_->ClearReport();
    main_->ShowProgressPanel(true);
    main_->show();
}

// Takes a share of the result, so LastResult() can hand it out after the run has ended. The tree
// is filled before the window is shown, so the user does not see the previous one.
void ProgramBlock::PresentResult(std::shared_ptr<const SearchResult> result) {
    lastResult_ = result;
    main_->EnableResults();
    results_->BuildResultTree(*result);
    CenterOverMain(results_.get());
}

void ProgramBlock::AutoExport() { exports_->RunAutomatic(results_.get()); }

void ProgramBlock::WriteNothingFoundLog(const SearchFacts& facts) {
    tf::WriteNothingFoundLog(exportFolder_, facts.JobFile, facts.SearchPaths, IsGermanLocale());
}

void ProgramBlock::SearchFailed(const std::string& errorClass, const std::string& message) {
    TfApplication::Fail(errorClass, message);
}

void ProgramBlock::AfterSearch() { main_->ShowProgressPanel(false); }

// The zero timer fires once control is back in the event loop. main_ is its context object, so Qt
// drops the call if that window is destroyed first.
void ProgramBlock::CloseMainWindow() {
    // After the search has unwound, so that no list is released under it.
    QTimer::singleShot(0, main_.get(), [this] { main_->close(); });
}

}  // namespace tf
