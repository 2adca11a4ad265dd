#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/job/job_settings.h"
#include "app/search/file_walker.h"
#include "app/search/grouping.h"
#include "app/search/masks.h"
#include "app/search/protected_folders.h"
#include "app/search/search_data.h"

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
    JobSettings Job;
    SearchPreferences Prefs;
    bool check_autoexport = false;  // the export dialog's automatic-export box
    bool OptAutoExport = false;
    bool OptAutoEnd = false;
    bool OptAutoShutdown = false;
    std::string MainCaption;     // the main window's caption
    std::string JobDescription;  // the job window's description label
    std::string OSName;
};

// One duplicate search from the job's settings to the ordered groups.
class Search {
public:
    Search(SearchContext context, SearchObserver& observer, PowerStatus& power, ScreenSaver& screenSaver,
           FileReader& reader, MountTable mounts);
    ~Search();
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    // The search with secure identification, and its twin.
    void ProcessSearch();
    void ProcessSoftSearch();

    // Esc: every loop stops at its next test.
    void Abort() { data_.AbortFlag = true; }

    SearchData& Data() { return data_; }
    const SearchData& Data() const { return data_; }
    // The result of the last run that found duplicates, with its own folder table.
    std::shared_ptr<const SearchResult> Result() const { return result_; }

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
    void Run(Mode mode);
    void Report(const std::string& id, const std::string& suffix = {});
    void ClosingActions();
    void SetScreensaver(bool on);
    bool CompileMasks();
    std::unique_ptr<FileWalker> PrepareFileFinder(const std::string& path);
    void HandleFolderProgress(FileWalker& walker);
    void CountPathFiles(FileWalker& walker, size_t index);
    void SearchStart(FileWalker& walker);
    void SpeedSearchStartSizes(FileWalker& walker);
    // The power check, the file label and the window events of the two checksum passes; false on Esc.
    bool RecordPulse(size_t index, const std::optional<std::string>& path);
    void SpeedSearchStartFrags();
    void SpeedSearchStart();
    bool TakeOnce(const WalkEntry& entry);
    double FileDate(const WalkEntry& entry) const;
    std::optional<std::string> RecordPath(const Datei& record) const;
    void PresentResult();

    SearchContext context_;
    SearchObserver& observer_;
    PowerStatus& power_;
    ScreenSaver& screenSaver_;
    FileReader& reader_;
    MountTable mounts_;
    SearchData data_;
    std::shared_ptr<const SearchResult> result_;

    std::vector<std::shared_ptr<const RegexMask>> patterns_;
    bool noMaskCompiled_ = false;
    std::vector<std::string> activeExcludes_;  // the checked exclude entries, in list order
    struct FileId {
        dev_t dev;
        ino_t ino;
        bool operator==(const FileId&) const = default;
    };
    struct FileIdHash {
        size_t operator()(const FileId& id) const { return std::hash<uint64_t>()(id.ino * 1000003u ^ id.dev); }
    };
    std::unordered_set<FileId, FileIdHash> takenFiles_;
    std::optional<bool> screenSaverBefore_;
    int64_t lastPowerCheckTick_ = -1;
    bool lastPowerResult_ = true;
    bool speedMode_ = false;
};

}  // namespace tf
