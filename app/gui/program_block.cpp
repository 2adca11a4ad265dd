#include "app/gui/program_block.h"

#include <QApplication>

#include "app/folders.h"
#include "app/gui/thauptform.h"
#include "app/gui/tjobform.h"
#include "app/search/search.h"
#include "platform/desktop_shell.h"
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
    JobFolder() = main_->JobFolder();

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
    job_ = std::make_unique<TJobForm>(*this);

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
    links.SaveSettings = [this] {
        if (prefs_->isVisible())
            prefs_->SavePreferences();
    };
    main_->SetLinks(std::move(links));
    main_->OnAbort = [this] {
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

SearchObserver& ProgramBlock::Observer() { return *main_; }

void ProgramBlock::FillSearchContext(SearchContext& context) {
    const auto prefs = LoadPreferences();
    context.Prefs.screensaveractive = prefs.ActiveScreensaver;
    context.Prefs.chk_UseAPM = prefs.UseAPM;
    context.Prefs.check_Bat = prefs.CheckBat;
    context.Prefs.chk_percent = prefs.CheckPercent;
    context.Prefs.editpower = prefs.Percent;
    context.check_autoexport = autoExport_ || LoadExportSettings().AutoExport;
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
