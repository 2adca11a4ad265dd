#pragma once
#include <memory>
#include <string>

#include "app/search/protected_folders.h"
#include "app/search/search.h"

namespace tf {

struct JobSettings;
class FileReader;
class PowerOff;
class PowerStatus;
class ScreenSaver;

// What follows a search, done to the windows. The program implements it; tests record it.
class SearchRunHost {
public:
    virtual ~SearchRunHost() = default;
    // Before the searches: the report cleared, the progress panel and the main window shown.
    virtual void BeforeSearch() = 0;
    // The search now running, so that Esc and the close reach it; null once it has ended.
    virtual void SearchRunning(Search* search) = 0;
    // Fills the result window's tree from the result and shows the window centred over the main window.
    virtual void PresentResult(std::shared_ptr<const SearchResult> result) = 0;
    // The export dialog's automatic run over the result just presented.
    virtual void AutoExport() = 0;
    // The short report written in place of the exports.
    virtual void WriteNothingFoundLog(const SearchFacts& facts) = 0;
    // A failure that no stage could handle, for the program's global exception handler.
    virtual void SearchFailed(const std::string& errorClass, const std::string& message) = 0;
    // After the searches, whatever their end: the progress panel hidden.
    virtual void AfterSearch() = 0;
    // Closes the main window once the search has unwound.
    virtual void CloseMainWindow() = 0;
};

// The devices a search runs with.
struct SearchDevices {
    PowerStatus& Power;
    ScreenSaver& Saver;
    FileReader& Reader;
    MountTable Mounts;
    PowerOff& Shutdown;
};

// What the command line and the export dialog say about the end of a search.
struct SearchRunFlags {
    bool AutoExport = false;  // the export dialog's automatic box, or "-autoexport"
    bool AutoEnd = false;     // "-autoend" or "-autoshutdown"
};

// The one place that decides what follows a search: the job's search modes in turn, and after each
// the result shown and exported, or the nothing-found report and box, then the closing actions and
// the unattended end; after all of them the job's own power-off.
class SearchRun {
public:
    SearchRun(SearchRunHost& host, SearchObserver& observer, SearchDevices devices, SearchRunFlags flags);

    // Gives the end of the last search run (Stopped when the job chose no search).
    SearchEnd Run(const JobSettings& job, SearchContext context);

private:
    // False when no further search may follow.
    bool Conclude(Search& search, const SearchOutcome& outcome, bool soft);
    void PowerOffAfterSearch();

    SearchRunHost& host_;
    SearchObserver& observer_;
    SearchDevices devices_;
    SearchRunFlags flags_;
};

}  // namespace tf
