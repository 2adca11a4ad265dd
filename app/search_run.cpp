/*
 * Runs the searches a job asks for and carries out what follows each one through the host and the
 * observer. Run takes the secure mode first and then the unsecure one on the same Search object,
 * handing each outcome to Conclude, whose answer decides whether the next mode may start. The
 * job's power-off waits until both are done and the Search object is gone.
 */
#include "app/search_run.h"

#include "app/job/job_settings.h"
#include "app/search/search_observer.h"
#include "services/language.h"
#include "services/processlog.h"
#include "services/qkutils.h"
#include "services/steplog.h"

namespace tf {

// Host, observer and the devices inside SearchDevices are held by reference, so they must outlive
// this object.
SearchRun::SearchRun(SearchRunHost& host, SearchObserver& observer, SearchDevices devices, SearchRunFlags flags)
    : host_(host), observer_(observer), devices_(std::move(devices)), flags_(flags) {}

SearchEnd SearchRun::Run(const JobSettings& job, SearchContext context) {
    host_.BeforeSearch();
    SearchEnd end = SearchEnd::Stopped;
    if (job.chk_use_secure || job.chk_use_unsecure) {
        Search search(std::move(context), observer_, devices_.Power, devices_.Saver, devices_.Reader,
                      devices_.Mounts);
        host_.SearchRunning(&search);
        bool goOn = true;
        if (job.chk_use_secure) {
            const SearchOutcome outcome = search.ProcessSearch();
            end = outcome.End;
            goOn = Conclude(search, outcome, false);
        }
        if (goOn && job.chk_use_unsecure) {
            const SearchOutcome outcome = search.ProcessSoftSearch();
            end = outcome.End;
            goOn = Conclude(search, outcome, true);
        }
        // Withdrawn while the Search still exists, since it is destroyed at the end of this block
        // and the host would keep a dangling pointer.
        host_.SearchRunning(nullptr);
    }
    host_.AfterSearch();
    // Here end belongs to the last search that ran, so a failure in either mode prevents the
    // power-off: a failed first mode keeps the second from replacing it.
    if (end != SearchEnd::Failed && job.chk_option_autoshutdown)
        PowerOffAfterSearch();
    return end;
}

bool SearchRun::Conclude(Search& search, const SearchOutcome& outcome, bool soft) {
    const auto nothingFoundBox = [this] { observer_.ShowMessage(MessageKind::Information, LangText("ID5034")); };
    switch (outcome.End) {
    case SearchEnd::Found:
        // Presented before AutoExport, which works on the result just shown. Found must come with
        // a non-null Result, as it is dereferenced next.
        host_.PresentResult(outcome.Result);
        observer_.Report(ReportLine::ValueOnly(outcome.Result->CounterText));
        observer_.Report(ReportLine::Text("ID5028"));
        WriteStepLog("search", 201, "AutoExp called");
        if (flags_.AutoExport)
            host_.AutoExport();
        search.ClosingActions();
        break;
    case SearchEnd::NothingFound:
        if (soft) {
            nothingFoundBox();
            host_.WriteNothingFoundLog(outcome.Facts);
        } else {
            host_.WriteNothingFoundLog(outcome.Facts);
            nothingFoundBox();
        }
        break;
    case SearchEnd::Stopped:
    case SearchEnd::Failed:
        break;
    }
    search.ClosingActions();
    if (outcome.End == SearchEnd::Failed) {
        host_.SearchFailed(outcome.FailureClass, outcome.FailureMessage);
        // The only false: a failure bars the next mode and skips the unattended end below.
        return false;
    }
    // The Search is still alive in Run and a second mode may follow, so the host must put off the
    // actual closing.
    if (outcome.End != SearchEnd::Stopped && flags_.AutoEnd)
        host_.CloseMainWindow();
    return true;
}

void SearchRun::PowerOffAfterSearch() {
    WriteStepLog("job", 90411, "Shutdown defined in job");
    if (!ShutdownWindows(EwxPowerOff, devices_.Shutdown)) {
        // Refused or not allowed: the program keeps running with its result.
        WriteStepLog("job", 90412, "Shutdown refused by the system");
        WriteProcessLog("Power off after the search refused by the system");
        return;
    }
    WriteStepLog("job", 11110, "Close application for shutdown");
    host_.CloseMainWindow();
}

}  // namespace tf
