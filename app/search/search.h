#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/search/file_walker.h"
#include "app/search/grouping.h"
#include "app/search/masks.h"
#include "app/search/protected_folders.h"
#include "app/search/search_data.h"
#include "app/search/search_options.h"
#include "app/search/search_result.h"

namespace tf {

class FileReader;
class PowerStatus;
class ScreenSaver;
class SearchObserver;

// The power and screen-saver preferences a search obeys.
struct SearchPreferences {
    bool screensaveractive = false;  // switch the screen saver off during a search
    bool chk_UseAPM = false;         // power management on
    bool check_Bat = false;          // stop on battery power
    bool chk_percent = false;        // stop below a battery level
    std::string editpower = "10";    // that level in percent
};

// Everything a search reads, taken once when it starts: nothing in the search writes it back.
struct SearchContext {
    SearchOptions Options;
    SearchPreferences Prefs;
    std::string MainCaption;  // the main window's caption
    std::string OSName;
};

// How a search run ended. Found and NothingFound went through the closing report; Stopped ended
// early by Esc or the power check; Failed ended on a failure that no stage could handle.
enum class SearchEnd { Found, NothingFound, Stopped, Failed };

struct SearchOutcome {
    SearchEnd End = SearchEnd::Stopped;
    SearchFacts Facts;                            // of the job as searched, with the counters reached
    std::shared_ptr<const SearchResult> Result;   // Found only
    std::string FailureClass, FailureMessage;     // Failed only
};

// One duplicate search from the job's settings to the ordered groups. It only searches: what follows
// a search (showing the result, the automatic export, the nothing-found report, the unattended end)
// is decided by whoever runs it, from the outcome.
class Search {
public:
    Search(SearchContext context, SearchObserver& observer, PowerStatus& power, ScreenSaver& screenSaver,
           FileReader& reader, MountTable mounts);
    ~Search();
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    // The search with secure identification, and its twin.
    SearchOutcome ProcessSearch();
    SearchOutcome ProcessSoftSearch();
    // Buttons enabled, screen saver back as it was. Every way out of a run ends with them; running
    // them again is harmless.
    void ClosingActions();

    // Esc: every loop stops at its next test.
    void Abort() { data_.AbortFlag = true; }
    bool AbortPending() const { return data_.AbortFlag; }

    SearchData& Data() { return data_; }
    const SearchData& Data() const { return data_; }

    // Building blocks, public for the tests.
    bool ClearData();
    void DisplayParameters();
    bool CheckPowerState();
    bool IsProtected(const std::string& folder) const;
    bool PassesFileFilter(const std::string& fullPath, int64_t size);
    // A checked exclude entry occurs in the lower-case path.
    bool Excluded(const std::string& fullPath) const;

private:
    enum class Mode { Secure, Soft };
    SearchOutcome Run(Mode mode);
    SearchEnd RunStages(Mode mode);
    void Report(const std::string& id);
    void Report(const std::string& id, const std::string& value);
    void SetScreensaver(bool on);
    void CompileMasks();
    std::unique_ptr<FileWalker> PrepareFileFinder(const std::string& path);
    void HandleFolderProgress(FileWalker& walker);
    void CountPathFiles(FileWalker& walker, size_t index);
    void SearchStart(FileWalker& walker);
    void SpeedSearchStartSizes(FileWalker& walker);
    // The power check, the file label and the window events of the two checksum passes; false on Esc.
    bool RecordPulse(size_t index, const FileRecord& record);
    void SpeedSearchStartFrags();
    void SpeedSearchStart();
    bool TakeOnce(const WalkEntry& entry);
    double FileDate(const WalkEntry& entry) const;
    // The folder table slot of a walk entry's folder; the walk gives the files of one folder in a row.
    int32_t RegisterFolderOf(const WalkEntry& entry);
    unsigned Workers(size_t count) const;
    SearchFacts Facts() const;
    std::shared_ptr<const SearchResult> MakeResult();

    SearchContext context_;
    const SearchOptions& options_ = context_.Options;
    SearchObserver& observer_;
    PowerStatus& power_;
    ScreenSaver& screenSaver_;
    FileReader& reader_;
    MountTable mounts_;
    SearchData data_;

    std::vector<std::shared_ptr<const RegexMask>> patterns_;
    bool noMaskCompiled_ = false;
    FileIdSet takenFiles_;
    std::string lastFolder_;
    int32_t lastFolderIndex_ = -1;
    std::optional<bool> screenSaverBefore_;
    int64_t lastPowerCheckTick_ = -1;
    bool lastPowerResult_ = true;
};

}  // namespace tf
