#include "app/gui/program_block.h"

#include <QApplication>
#include <QTreeView>

#include "services/program_folders.h"
#include "app/gui/thauptform.h"
#include "app/gui/tjobform.h"
#include "app/search/search.h"
#include "platform/associated_program.h"
#include "platform/desktop_shell.h"
#include "results/export/export_source.h"
#include "results/export/nothing_found_log.h"
#include "results/gui/export_columns.h"
#include "results/gui/texp_dlg.h"
#include "results/tree_cells.h"
#include "results/gui/tres_dlg.h"
#include "services/gui/tpref_dlg.h"
#include "services/gui/ttips.h"
#include "services/help.h"
#include "services/inis.h"
#include "services/language.h"
#include "services/qkutils.h"
#include "services/restore_points.h"
#include "services/result_columns.h"
#include "services/sysinfo.h"

namespace tf {

namespace {

// The result tree's date column names the time the search recorded.
QString DateCaption(bool german, bool access) {
    if (german)
        return access ? QStringLiteral("Letzter Zugriff") : QStringLiteral("Letzte Änderung");
    return access ? QStringLiteral("Last access") : QStringLiteral("Last write");
}

}  // namespace

ProgramBlock::ProgramBlock(const CommandLine& commandLine, PowerOff& powerOff, PowerStatus& power,
                           ScreenSaver& screenSaver)
    : powerOff_(powerOff), power_(power), screenSaver_(screenSaver),
      main_(std::make_unique<THauptform>(commandLine, powerOff)) {
    SetJobFolder(main_->JobFolder());

    results_ = std::make_unique<Tres_dlg>();
    ResultWindowHooks hooks;
    hooks.FolderProtectionOn = [this] { return job_ && job_->Settings().chk_option_folder; };
    hooks.WarnImportantOn = [] { return LoadPreferences().CheckSysExt; };
    hooks.TurnImportantWarningOff = [this] {
        auto prefs = LoadPreferences();
        prefs.CheckSysExt = false;
        SavePreferences(prefs);
        if (prefs_ && prefs_->isVisible())
            prefs_->LoadPreferences();
    };
    hooks.ShowHelpTopic = [](int topic) { tf::ShowHelpTopic(topic); };
    hooks.SetLoadResultVisible = [this](bool visible) { main_->SetLoadResultVisible(visible); };
    hooks.AssociatedProgram = [](const std::string& file) { return GetAssociatedProgram(file); };
    hooks.FileOwner = [](const std::string& file) { return GetFileOwner(file); };
    results_->SetHooks(std::move(hooks));

    TPrefDlgLinks prefLinks;
    prefLinks.MainWindow = main_.get();
    prefLinks.GetExportFolder = [this] { return main_->ExportFolder(); };
    prefLinks.SetExportFolder = [this](const std::string& folder) { main_->SetExportFolder(folder); };
    prefs_ = std::make_unique<Tpref_dlg>(prefLinks);
    tips_ = std::make_unique<Ttips>();
    prefs_->SetTipsWindow(tips_.get());
    exports_ = std::make_unique<Texp_dlg>();
    job_ = std::make_unique<TJobForm>(*this);
    WireExports();

    MainWindowLinks links;
    links.ShowJobWindow = [this] { CenterOverMain(job_.get()); };
    links.JobLoadCommand = [this] { job_->BuLoadJobClick(); };
    links.JobNewCommand = [this] { job_->BuNewJobClick(); };
    links.LoadJobFile = [this](const std::string& file) { job_->LoadJobFile(file); };
    links.NewJobForFolder = [this](const std::string& folder) { job_->NewJobForFolder(folder); };
    links.StartSearch = [this] { job_->BuStartClick(); };
    links.DateKindAccess = [this] { return job_->Settings().DateKind.Checked(JobSettings::rd_access); };
    links.ShowPreferences = [this] { CenterOverMain(prefs_.get()); };
    links.ShowResults = [this] {
        results_->SetExportFolder(main_->ExportFolder());
        CenterOverMain(results_.get());
    };
    links.LoadSavedResult = [this] {
        results_->SetExportFolder(main_->ExportFolder());
        results_->show();
        results_->Ergebnisladen1Click();
    };
    links.PresentResult = [this](const SearchResult& result) {
        results_->SetExportFolder(main_->ExportFolder());
        // The date column follows the job's date kind of the search presented.
        results_->SetColumnCaption(3, DateCaption(ActiveLanguage() == LangGerman,
                                                  job_->Settings().DateKind.Checked(JobSettings::rd_access)));
        results_->BuildResultTree(result);
        CenterOverMain(results_.get());
    };
    links.SetResultCaptions = [this](bool german, bool access) {
        const auto captions = ResultColumnCaptions(german ? LangGerman : LangEnglish);
        for (int c = 0; c < 3; ++c)
            results_->SetColumnCaption(c, QString::fromStdString(captions[static_cast<size_t>(c)]));
        results_->SetColumnCaption(3, DateCaption(german, access));
    };
    links.EnableSavedResult = [this](bool enabled) { results_->EnableLoadResult(enabled); };
    links.ShowTips = [this] {
        tips_->SetStartingUp(false);
        tips_->exec();
    };
    links.TipsOnStart = [] { return LoadPreferences().ShowTips; };
    links.ShowHelpTopic = [](int topic) { tf::ShowHelpTopic(topic); };
    links.OpenFaq = [] { OpenFaqPage(AppDesktopShell(), ActiveLanguage()); };
    links.StartUpdater = [] { return FollowUpdaterLink(AppDesktopShell(), AppMessageService()); };
    links.RestorePointsAvailable = [] { return tf::RestorePointsAvailable(AppSystemRestore()); };
    links.AutoExport = [this] { exports_->RunAutomatic(results_.get()); };
    links.WriteNothingFoundLog = [this] {
        const JobSettings& job = job_->Settings();
        WriteNothingFoundLog(main_->ExportFolder(), job.Ed_filename, job.lb_paths, IsGermanLocale());
    };
    links.SaveSettings = [this] {
        SaveExportSettings(exports_->Settings());
        if (prefs_->isVisible())
            prefs_->SavePreferences();
    };
    main_->SetLinks(std::move(links));
    main_->SetAbortPending([this] { return running_ && running_->Data().AbortFlag.load(); });
    main_->OnAbort = [this] {
        exportAbort_ = true;
        if (running_)
            running_->Abort();
    };
}

ProgramBlock::~ProgramBlock() = default;

void ProgramBlock::Show() { main_->show(); }

void ProgramBlock::CenterOverMain(QWidget* window) {
    if (!window)
        return;
    window->adjustSize();
    const QRect over = main_->frameGeometry();
    window->move(over.x() + (over.width() - window->width()) / 2, over.y() + (over.height() - window->height()) / 2);
    window->show();
    window->raise();
}

// The export dialog reads the result window's tree, the job and the preferences when a run starts.
void ProgramBlock::WireExports() {
    const ExportSettings stored = LoadExportSettings();
    exports_->ApplySettings(stored);
    prefs_->SetRevisionText(stored.XMLRevision);
    exports_->SetXmlRevisionSource([this] { return prefs_->RevisionText(); });
    exports_->SetAbortFlag(&exportAbort_);
    exports_->SetCloseMainWindow([this] { main_->close(); });
    exports_->SetShowHelpTopic([](int topic) { tf::ShowHelpTopic(topic); });
    exports_->SetOpenXmlPreferences([this] {
        prefs_->SetPreferencesCaller(exports_.get());
        prefs_->SelectPage(QStringLiteral("Tab_XML"));
        prefs_->show();
        prefs_->raise();
    });
    exports_->SetSnapshotProvider([this] {
        ExportContext c;
        c.Job = job_->Settings();
        c.Prefs = prefs_->isVisible() ? prefs_->CurrentPreferences() : LoadPreferences();
        c.XmlRevision = prefs_->RevisionText();
        c.ExportFolder = main_->ExportFolder();
        c.ProgramFolder = ProgramFolder();
        c.CounterText = results_->CounterText().toStdString();
        if (results_->vst1()) {
            c.Columns = ExportColumnsOf(*results_->vst1());
            c.PixelsPerInch = results_->vst1()->logicalDpiX();
        }
        // The automatic export runs at the end of the search, before it is finished.
        c.FileCount = running_ ? running_->Data().FileCount : lastFileCount_;
        c.PreCountTotal = running_ ? running_->Data().PreCountTotal : lastPreCountTotal_;
        int32_t files = 0;
        for (const auto& g : results_->Tree().Groups())
            files += static_cast<int32_t>(g.Children.size());
        c.ResultCount = files;
        c.OptAutoExport = main_->Options().OptAutoExport;
        c.OptAutoEnd = main_->Options().OptAutoEnd;
        return TakeExportSnapshot(results_->Tree(), FolderMarks::ForThisSystem(), c);
    });
}

SearchObserver& ProgramBlock::Observer() { return *main_; }

void ProgramBlock::FillSearchContext(SearchContext& context) {
    const auto prefs = LoadPreferences();
    context.Prefs.screensaveractive = prefs.ActiveScreensaver;
    context.Prefs.chk_UseAPM = prefs.UseAPM;
    context.Prefs.check_Bat = prefs.CheckBat;
    context.Prefs.chk_percent = prefs.CheckPercent;
    context.Prefs.editpower = prefs.Percent;
    if (autoExport_)
        exports_->SetAutoExportChecked(true);
    context.check_autoexport = exports_->AutoExportChecked();
    const auto& options = main_->Options();
    context.OptAutoExport = options.OptAutoExport;
    context.OptAutoEnd = options.OptAutoEnd;
    context.OptAutoShutdown = options.OptAutoShutdown;
    context.MainCaption = main_->windowTitle().toStdString();
    context.OSName = main_->OSName();
}

void ProgramBlock::BeforeSearch() {
    main_->ClearReport();
    main_->ShowProgressPanel(true);
    main_->show();
}

void ProgramBlock::SearchFinished(Search& search) {
    if (search.Result())
        lastResult_ = search.Result();
    lastFileCount_ = search.Data().FileCount;
    lastPreCountTotal_ = search.Data().PreCountTotal;
    running_ = nullptr;
}

void ProgramBlock::HideProgress() { main_->ShowProgressPanel(false); }

void ProgramBlock::ShowMainWindow() { main_->show(); }

void ProgramBlock::CloseForShutdown() { main_->close(); }

void ProgramBlock::ShowHelpTopic(QWidget* window, int topic) {
    (void)window;
    tf::ShowHelpTopic(topic);
}

void ProgramBlock::ShowPreferencesPage(PreferencesPage page) {
    prefs_->SelectPage(page == PreferencesPage::Xml ? QStringLiteral("Tab_XML") : QStringLiteral("Tab_Paths"));
    CenterOverMain(prefs_.get());
}

}  // namespace tf
