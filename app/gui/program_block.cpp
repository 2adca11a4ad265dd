#include "app/gui/program_block.h"

#include <QApplication>

#include "app/gui/thauptform.h"
#include "app/search/search.h"
#include "platform/file_reader.h"
#include "services/inis.h"
#include "services/language.h"

namespace tf {

ProgramBlock::ProgramBlock(const CommandLine& commandLine, PowerOff& powerOff, PowerStatus& power,
                           ScreenSaver& screenSaver)
    : power_(power), screenSaver_(screenSaver), main_(std::make_unique<THauptform>(commandLine, powerOff)) {
    MainWindowLinks links;
    links.NewJobForFolder = [this](const std::string& folder) {
        job_ = JobSettings{};
        job_.ApplyLanguage(ActiveLanguage());
        job_.lb_paths = {folder.back() == '/' ? folder : folder + "/"};
    };
    links.StartSearch = [this] { RunSearch(); };
    links.DateKindAccess = [this] { return job_.DateKind.Checked(JobSettings::rd_access); };
    main_->SetLinks(std::move(links));
    main_->OnAbort = [this] {
        if (running_)
            running_->Abort();
    };
}

ProgramBlock::~ProgramBlock() = default;

void ProgramBlock::Show() { main_->show(); }

void ProgramBlock::RunSearch() {
    if (running_)
        return;
    const Preferences prefs = LoadPreferences();
    SearchContext context;
    context.Job = job_;
    context.Prefs.screensaveractive = prefs.ActiveScreensaver;
    context.Prefs.chk_UseAPM = prefs.UseAPM;
    context.Prefs.check_Bat = prefs.CheckBat;
    context.Prefs.chk_percent = prefs.CheckPercent;
    context.Prefs.editpower = prefs.Percent;
    context.check_autoexport = LoadExportSettings().AutoExport || job_.chk_export_auto;
    const auto& options = main_->Options();
    context.OptAutoExport = options.OptAutoExport;
    context.OptAutoEnd = options.OptAutoEnd;
    context.OptAutoShutdown = options.OptAutoShutdown;
    context.MainCaption = main_->windowTitle().toStdString();
    context.JobDescription = job_.lbl_description;
    context.OSName = main_->OSName();

    Search search(context, *main_, power_, screenSaver_, SystemFileReader(), MountTable::ReadSystem());
    running_ = &search;
    main_->ClearReport();
    main_->ShowProgressPanel(true);
    search.ProcessSearch();
    main_->ShowProgressPanel(false);
    running_ = nullptr;
    if (search.Result())
        lastResult_ = search.Result();
}

}  // namespace tf
