#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/search_run.h"
#include "recording_observer.h"

namespace tf::test {

// What follows a search, recorded into the observer's event list so that the order of boxes, busy
// states and these steps shows in one place: "present", "export", "nothing-found", "failed", "close".
class RecordingSearchRunHost final : public SearchRunHost {
public:
    explicit RecordingSearchRunHost(RecordingObserver& observer) : observer_(observer) {}

    std::shared_ptr<const SearchResult> presented;
    SearchFacts nothingFoundFacts;
    std::string failure;
    Search* running = nullptr;
    bool sawRunning = false;
    int before = 0, after = 0;

    void BeforeSearch() override { ++before; }
    void SearchRunning(Search* search) override {
        running = search;
        sawRunning = sawRunning || search != nullptr;
    }
    void PresentResult(std::shared_ptr<const SearchResult> result) override {
        presented = std::move(result);
        observer_.events.push_back("present");
    }
    void AutoExport() override { observer_.events.push_back("export"); }
    void WriteNothingFoundLog(const SearchFacts& facts) override {
        nothingFoundFacts = facts;
        observer_.events.push_back("nothing-found");
    }
    void SearchFailed(const std::string& errorClass, const std::string& message) override {
        failure = errorClass + ": " + message;
        observer_.events.push_back("failed");
    }
    void AfterSearch() override { ++after; }
    void CloseMainWindow() override { observer_.events.push_back("close"); }

private:
    RecordingObserver& observer_;
};

}  // namespace tf::test
