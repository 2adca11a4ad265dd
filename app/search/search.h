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
    // What the pre-count's walk of one search folder met, so that the scan goes over the same files
    // without walking again: every file the walk returned (its folder as a number of this log, its
    // date already taken), and the step-log lines of its folder events with the files before them.
    struct WalkLog {
        struct Line {
            size_t Before;
            size_t Event;  // the event that wrote it
            int Id;
            std::string Text;
        };
        std::vector<std::string> Folders;
        std::vector<FileRecord> Files;
        std::vector<Line> Lines;
        std::vector<size_t> Events;  // every event, by the files before it
        size_t NextLine = 0, NextEvent = 0;
    };
    // The events of Log that came before its file Position, as the walk's events run: the window
    // events, and their step-log lines; false when Esc stops the scan there.
    bool Replay(WalkLog& log, size_t position);

    enum class Mode { Secure, Soft };
    SearchOutcome Run(Mode mode);
    SearchEnd RunStages(Mode mode);
    void Report(const std::string& id);
    void Report(const std::string& id, const std::string& value);
    void SetScreensaver(bool on);
    void CompileMasks();
    // The step-log lines of preparing the walk of Path.
    void LogFileFinder(const std::string& path) const;
    std::unique_ptr<FileWalker> PrepareFileFinder(const std::string& path);
    void HandleFolderProgress(FileWalker& walker);
    void CountPathFiles(FileWalker& walker, size_t index, WalkLog& log);
    void SearchStart(WalkLog& log);
    void SpeedSearchStartSizes(WalkLog& log);
    // The power check, the file label and the window events of the two checksum passes; false on Esc.
    bool RecordPulse(size_t index, const FileRecord& record);
    void SpeedSearchStartFrags();
    void SpeedSearchStart();
    bool TakeOnce(const FileId& id) { return takenFiles_.Insert(id); }
    double FileDate(const WalkEntry& entry) const;
    // The folder table slot of a logged file's folder; the walk gives the files of one folder in a row.
    int32_t RegisterFolderOf(const WalkLog& log, int32_t logFolder);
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
    FileIdSet countedExcluded_;  // met only under excluded names so far
    const WalkLog* lastLog_ = nullptr;
    int32_t lastLogFolder_ = -1;
    int32_t lastFolderIndex_ = -1;
    WalkLog* recording_ = nullptr;  // the pre-count's log, while it walks
    std::optional<bool> screenSaverBefore_;
    int64_t lastPowerCheckTick_ = -1;
    bool lastPowerResult_ = true;
};

}  // namespace tf
