#include "app/search/search.h"

#include <QDateTime>
#include <cmath>
#include <exception>
#include <typeinfo>
#include <sys/stat.h>

#include "app/search/byte_compare.h"
#include "app/search/checksum.h"
#include "app/search/parallel_checksums.h"
#include "app/search/progress.h"
#include "app/search/search_observer.h"
#include "app/search/sort.h"
#include "platform/file_reader.h"
#include "platform/folder_path.h"
#include "platform/power_status.h"
#include "platform/screen_saver.h"
#include "services/atomic_file.h"
#include "services/crc32.h"
#include "services/lower_case.h"
#include "services/size64.h"
#include "services/steplog.h"
#include "services/sysinfo.h"

namespace tf {

namespace {

const char* const kUnit = "search";

FileStamp StampOf(const WalkEntry& entry) {
    return FileStamp{true, static_cast<uint64_t>(entry.Dev), static_cast<uint64_t>(entry.Ino), entry.MTime.tv_sec,
                     entry.MTime.tv_nsec};
}

// Days since 1899-12-30 in local time, with the time of day as fraction.
double ToDays(const struct timespec& ts) {
    struct tm local {};
    const time_t seconds = ts.tv_sec;
    if (!localtime_r(&seconds, &local))
        return 0;
    const double localSeconds = static_cast<double>(ts.tv_sec) + static_cast<double>(local.tm_gmtoff) +
                                static_cast<double>(ts.tv_nsec) / 1e9;
    return localSeconds / 86400.0 + 25569.0;
}

}  // namespace

Search::Search(SearchContext context, SearchObserver& observer, PowerStatus& power, ScreenSaver& screenSaver,
               FileReader& reader, MountTable mounts)
    : context_(std::move(context)), observer_(observer), power_(power), screenSaver_(screenSaver), reader_(reader),
      mounts_(std::move(mounts)) {}

Search::~Search() = default;

void Search::Report(const std::string& id) { observer_.Report(ReportLine::Text(id)); }
void Search::Report(const std::string& id, const std::string& value) {
    observer_.Report(ReportLine::WithValue(id, value));
}

SearchOutcome Search::ProcessSearch() { return Run(Mode::Secure); }
SearchOutcome Search::ProcessSoftSearch() { return Run(Mode::Soft); }

bool Search::ClearData() {
    try {
        WriteStepLog(kUnit, 202, "ClearData called");
        data_.Clear(TickCount());
        data_.ResultCount = 0;
        takenFiles_.clear();
        countedExcluded_.clear();
        observer_.SetStaticFile({});
        observer_.SetStaticCalc({});
        observer_.SetSizeLabel({});
        observer_.ProgressReset(0);
        Report("ID5005");
        return true;
    } catch (...) {
        return false;  // the run reports a failed clear with its own line
    }
}

void Search::DisplayParameters() {
    WriteStepLog(kUnit, 206, "DisplayParameters called");
    Report("ID5022", GetDateTimeText());
    Report("ID5021", options_.JobDescription);
    Report("ID5030", context_.MainCaption);
    observer_.Report(ReportLine::Labelled("OS:", context_.OSName));
    static const char* const kMethods[] = {"CRC-32", "MD5", "SHA-1"};
    const int method = options_.ChecksumMethod;
    if (method >= 0 && method <= 2)
        Report("ID5009", kMethods[method]);
    Report(options_.Wildcards ? "ID5010" : "ID5011");
}

bool Search::CheckPowerState() {
    try {
        const auto& prefs = context_.Prefs;
        if (!prefs.chk_UseAPM)
            return true;
        // The status files are read at most twice a second; the passes ask before every file.
        const int64_t now = TickCount();
        if (lastPowerCheckTick_ >= 0 && now - lastPowerCheckTick_ < 500 && lastPowerResult_)
            return true;
        lastPowerCheckTick_ = now;
        bool result = true;
        const auto mains = power_.OnMains();
        const bool onBattery = mains.has_value() && !*mains;
        if (prefs.check_Bat && onBattery) {
            result = false;
            data_.AbortFlag = true;
            observer_.ShowMessage(MessageKind::Error, LangText("ID5044"));
        }
        if (prefs.chk_percent && onBattery) {
            if (const auto limit = ParseInt32(prefs.editpower)) {
                const int percent = power_.BatteryPercent().value_or(255);
                if (*limit >= percent) {
                    result = false;
                    data_.AbortFlag = true;
                    observer_.ShowMessage(MessageKind::Error, LangText("ID5004"));
                }
            }
        }
        lastPowerResult_ = result;
        return result;
    } catch (...) {
        return false;  // a check that fails outside its two tests stops the search
    }
}

void Search::SetScreensaver(bool on) {
    WriteStepLog(kUnit, 210, "SetScreensaver called");
    if (!context_.Prefs.screensaveractive)
        return;
    try {
        if (!on) {
            if (!screenSaverBefore_)
                screenSaverBefore_ = screenSaver_.Active();
            screenSaver_.SetActive(false);
        } else if (screenSaverBefore_) {
            // Back to what it was before the search, not simply on.
            screenSaver_.SetActive(*screenSaverBefore_);
            screenSaverBefore_.reset();
        }
    } catch (...) {
        // A screen saver that cannot be switched leaves the search as it is.
    }
}

void Search::ClosingActions() {
    try {
        observer_.SetButtonsBusy(false);
        SetScreensaver(true);
    } catch (...) {
        // They run on every way out, also after a failure; their own failures are ignored.
    }
}

bool Search::IsProtected(const std::string& folder) const { return IsProtectedFolder(folder, mounts_); }

void Search::CompileMasks() {
    patterns_.clear();
    noMaskCompiled_ = false;
    if (options_.Wildcards || options_.AllFiles)
        return;
    const auto& masks = options_.Masks;
    for (size_t i = 0; i < masks.size(); ++i) {
        WriteStepLog(kUnit, 10010, "Includefilter mask: " + std::to_string(i) + ": " + masks[i]);
        std::string error;
        if (auto compiled = RegexMask::Compile(masks[i], &error))
            patterns_.push_back(std::move(compiled));
        else
            observer_.ShowMessage(MessageKind::Error, LangText("ID5036") + " " + std::to_string(i));
    }
    // Masks were given and none of them compiles: take no file rather than every file.
    noMaskCompiled_ = !masks.empty() && patterns_.empty();
}

std::unique_ptr<FileWalker> Search::PrepareFileFinder(const std::string& path) {
    WriteStepLog(kUnit, 10000, "PrepareFileFinder called");
    WalkerOptions options;
    options.Folder = AddBackslash(path);
    options.Recurse = options_.Recursive;
    const bool wild = options_.Wildcards;
    WriteStepLog(kUnit, wild ? 10001 : 10002, wild ? "Wildcard search called" : "Regex search called");
    WriteStepLog(kUnit, 10003, "Search folder: " + path);
    if (!options_.AllFiles) {
        options.Archive = options_.Archive;
        options.Compressed = options_.Compressed;
        options.Hidden = options_.Hidden;
        options.ReadOnly = options_.ReadOnly;
        options.System = options_.System;
        if (wild) {
            const auto& masks = options_.Masks;
            for (size_t i = 0; i < masks.size(); ++i) {
                WriteStepLog(kUnit, 10010, "Includefilter mask: " + std::to_string(i) + ": " + masks[i]);
                options.IncludeWildcards.push_back(masks[i]);
            }
        } else {
            options.IncludePatterns = patterns_;
        }
    }
    if (wild)
        options.ExcludeWildcards = options_.ExcludeTexts;
    auto walker = std::make_unique<FileWalker>(std::move(options));
    walker->OnProgress = [this](FileWalker& w) { HandleFolderProgress(w); };
    if (!options_.AllFiles && !wild && noMaskCompiled_)
        walker->Stop();
    return walker;
}

void Search::HandleFolderProgress(FileWalker& walker) {
    observer_.Pump();
    if (data_.AbortFlag)
        walker.Stop();
    data_.CurrentFolder = walker.CurrentFolder();
    const std::string& folder = data_.CurrentFolder;
    if (options_.FolderProtection && IsProtected(folder)) {
        WriteStepLog(kUnit, 107, "Protected Folder found: " + folder);
        walker.LeaveFolder();
    } else if (!options_.ActiveExcludes.empty()) {
        const std::string lower = LowerCaseText(folder);
        for (const auto& entry : options_.ActiveExcludes) {
            if (lower.find(entry) != std::string::npos) {
                WriteStepLog(kUnit, 10802, "Excluded files list entry found: " + folder);
                walker.LeaveFolder();
                break;
            }
        }
    }
    if (folder != data_.LastSeenFolder && data_.SeenFolders.insert(folder).second) {
        ++data_.FolderEstimate;
        data_.LastSeenFolder = folder;
    }
}

void Search::CountPathFiles(FileWalker& walker, size_t index) {
    int32_t count = 0;
    int64_t bytes = 0;
    while (!walker.Stopped() && walker.Next()) {
        ++count;
        ShowCountAndFile(observer_, count, walker.Current().FullPath);
        bytes += walker.Current().Size;
        if (count % 200 == 0) {
            ShowElapsedTime(data_, observer_);
            observer_.Pump();
            if (data_.AbortFlag) {
                walker.Stop();
                break;
            }
        }
    }
    data_.PreCountTotal += count;
    if (index < data_.PathCounts.size())
        data_.PathCounts[index] = PathCount{bytes, count};
}

bool Search::Excluded(const std::string& fullPath) const {
    if (options_.ActiveExcludes.empty())
        return false;
    const std::string lower = LowerCaseText(fullPath);
    for (const auto& entry : options_.ActiveExcludes) {
        if (lower.find(entry) != std::string::npos) {
            WriteStepLog(kUnit, 108, "Excluded files list entry found: " + fullPath);
            return true;
        }
    }
    return false;
}

bool Search::PassesFileFilter(const std::string& fullPath, int64_t size) {
    const SearchOptions& o = options_;
    if (Excluded(fullPath))
        return false;
    if (o.AllFiles)
        return true;
    if (o.UseSizes) {
        const int64_t mb = size / 1048576;
        // A value that is not a whole number switches the size test off; the date test still applies.
        switch (o.Sizes) {
        case SizeMode::Absolute:
            if (o.AbsoluteBytes && size != *o.AbsoluteBytes)
                return false;
            break;
        case SizeMode::AtLeast:
            if (o.AtLeastMB && mb < *o.AtLeastMB)
                return false;
            break;
        case SizeMode::Below:
            if (o.BelowMB && mb >= *o.BelowMB)
                return false;
            break;
        case SizeMode::Range:
            if (o.RangeFromMB && o.RangeToMB && (mb < *o.RangeFromMB || mb > *o.RangeToMB))
                return false;
            break;
        case SizeMode::None:
            break;
        }
    }
    if (o.UseDates) {
        // Whole days: from the start of the first day to the end of the last.
        const double date = data_.CurrentFileDate;
        const double first = std::floor(o.DateRange ? o.DateFrom : o.DateExact);
        const double last = std::floor(o.DateRange ? o.DateTo : o.DateExact);
        if (date < first || date >= last + 1)
            return false;
    }
    return true;
}

bool Search::TakeOnce(const WalkEntry& entry) { return takenFiles_.insert(FileId{entry.Dev, entry.Ino}).second; }

double Search::FileDate(const WalkEntry& entry) const {
    return ToDays(options_.DateIsAccess ? entry.ATime : entry.MTime);
}

std::optional<std::string> Search::RecordPath(const Datei& record) const {
    auto folder = data_.Folders.FolderPath(record.FolderIndex);
    if (!folder)
        return std::nullopt;
    return *folder + record.Name;
}

void Search::SearchStart(FileWalker& walker) {
    WriteStepLog(kUnit, 209, "SearchStart called");
    const auto method = static_cast<ChecksumMethod>(options_.ChecksumMethod);
    // Files that passed the filters wait in a batch; their checksums are computed on worker threads and
    // the files are taken in walk order, so records and progress are those of a single thread.
    struct Candidate {
        FoundFile File;
        int64_t Size;
        double Date;
        FileStamp Stamp;
    };
    std::vector<Candidate> batch;
    constexpr size_t kBatch = 256;
    const auto takeBatch = [&] {
        if (batch.empty())
            return;
        const auto compute = [&](size_t i) { return ChecksumOfFile(batch[i].File, method, reader_); };
        {
            // The workers read the batch until the pool is gone, so the batch is cleared only after it.
            ParallelChecksums pool(batch.size(), compute,
                                   reader_.ThreadSafe() ? ParallelChecksums::ThreadsFor(batch.size()) : 1,
                                   data_.AbortFlag);
            // After Esc the files whose checksums are done are still taken, in walk order up to the first
            // one not done, as a single thread stopped a little earlier would have left them.
            bool stopped = false;
            for (size_t i = 0; i < batch.size(); ++i) {
                stopped = stopped || data_.AbortFlag;
                std::optional<std::string> checksum;
                if (stopped) {
                    if (!pool.TakeIfDone(i, checksum))
                        break;
                } else {
                    checksum = pool.Take(i, [this] { observer_.Pump(); });
                    if (!checksum && data_.AbortFlag && !pool.TakeIfDone(i, checksum))
                        break;  // Esc came while waiting: this one was not computed
                }
                Candidate& c = batch[i];
                if (!checksum) {
                    if (!stopped)
                        NoteUnreadableFile(data_, c.File.Path());
                    continue;
                }
                Datei record;
                record.Name = std::move(c.File.Name);
                record.FolderIndex = data_.Folders.RegisterFolder(c.File.Folder);
                record.Size = c.Size;
                record.Checksum = std::move(*checksum);
                record.Date = c.Date;
                record.Stamp = c.Stamp;
                data_.WorkList.push_back(std::move(record));
                ++data_.FileCount;
                data_.PathBytes += c.Size;
                observer_.Pump();
                StepProgressScan(data_, observer_);
            }
        }
        batch.clear();
    };
    int64_t met = 0;
    while (!walker.Stopped() && walker.Next()) {
        if (!CheckPowerState())
            data_.AbortFlag = true;
        observer_.Pump();
        if (data_.AbortFlag) {
            walker.Stop();
            break;
        }
        const WalkEntry& entry = walker.Current();
        data_.CurrentFileDate = FileDate(entry);
        if (!PassesFileFilter(entry.FullPath, entry.Size))
            continue;
        const int64_t every = met <= 10000 ? 2 : met <= 50000 ? 20 : met <= 100000 ? 50 : 200;
        if (met++ % every == 0)
            observer_.SetStaticFile(entry.FullPath);
        if (entry.Size <= 0 || data_.CurrentFileDate == 0)
            continue;
        // A file met again (a folder given twice, overlapping folders, a hard link) is one file.
        if (!TakeOnce(entry))
            continue;
        batch.push_back(Candidate{entry.Found(), entry.Size, data_.CurrentFileDate, StampOf(entry)});
        if (batch.size() >= kBatch)
            takeBatch();
    }
    if (!data_.AbortFlag)
        takeBatch();
}

void Search::SpeedSearchStartSizes(FileWalker& walker) {
    WriteStepLog(kUnit, 205, "SpeedSearchStartSizes called");
    int64_t n = 0;
    while (!walker.Stopped() && walker.Next()) {
        ++n;
        if (n % 5 == 0) {
            if (!CheckPowerState())
                data_.AbortFlag = true;
            observer_.Pump();
            ShowElapsedTime(data_, observer_);
            if (data_.AbortFlag) {
                walker.Stop();
                break;
            }
        }
        const WalkEntry& entry = walker.Current();
        const int64_t c = data_.FileCount;
        if (c % (c <= 5000 ? 200 : c <= 30000 ? 2000 : 5000) == 0)
            observer_.SetStaticFile(entry.FullPath);
        if (entry.Size <= 0)
            continue;
        // An excluded name must not claim the file: another name of it may be taken. It is still a file
        // the size pass met, and counts in the total and the bytes examined (once per file).
        if (Excluded(entry.FullPath)) {
            if (countedExcluded_.insert(FileId{entry.Dev, entry.Ino}).second &&
                !takenFiles_.contains(FileId{entry.Dev, entry.Ino})) {
                ++data_.SizedFileCount;
                data_.PathBytes += entry.Size;
            }
            continue;
        }
        if (!TakeOnce(entry))
            continue;
        // A file counted under an excluded name of it is not counted again.
        if (!countedExcluded_.contains(FileId{entry.Dev, entry.Ino})) {
            ++data_.SizedFileCount;
            data_.PathBytes += entry.Size;
        }
        ++data_.FileCount;
        data_.CurrentFileDate = FileDate(entry);
        Datei record;
        record.Name = entry.Name;
        record.FolderIndex = data_.Folders.RegisterFolder(entry.Folder);
        record.Size = entry.Size;
        record.Date = data_.CurrentFileDate;
        record.Stamp = StampOf(entry);
        data_.WorkList.push_back(std::move(record));
        observer_.Pump();
        ShowCountAndFile(observer_, data_.FileCount, entry.FullPath);
    }
}

bool Search::RecordPulse(size_t index, const std::optional<std::string>& path) {
    if (index % 20 == 0) {
        if (!CheckPowerState())
            data_.AbortFlag = true;
        if (path)
            observer_.SetStaticFile(*path);
    }
    if (index % 10 == 0) {
        observer_.Pump();
        ShowElapsedTime(data_, observer_);
        if (data_.AbortFlag)
            return false;
    }
    return true;
}

void Search::SpeedSearchStartFrags() {
    WriteStepLog(kUnit, 205, "SpeedSearchStartFrags called");
    auto& work = data_.WorkList;
    const size_t n = work.size();
    observer_.ProgressReset(static_cast<int64_t>(n));
    data_.FileCount = 0;
    // The file filter runs here, in list order; the head CRCs of the files it takes are read ahead on
    // worker threads and handed over in the same order.
    std::vector<std::optional<std::string>> paths(n);
    std::vector<int64_t> sizes(n);
    std::vector<tf::FileId> ids(n);
    std::vector<char> passes(n, 0);
    for (size_t m = 0; m < n; ++m) {
        paths[m] = RecordPath(work[m]);
        sizes[m] = work[m].Size;
        ids[m] = work[m].Stamp.Id();
        if (paths[m] && work[m].Size > 0 && work[m].Date != 0) {
            data_.CurrentFileDate = work[m].Date;
            passes[m] = PassesFileFilter(*paths[m], work[m].Size);
        }
    }
    const auto head = [&](size_t m) -> std::optional<std::string> {
        if (!passes[m])
            return std::nullopt;
        const FoundFile file = FoundFile::At(*paths[m], ids[m]);
        const auto crc = sizes[m] < 1024 ? FileCrc32(file, reader_) : FileHeadCrc32(file, reader_);
        return crc ? std::optional<std::string>(Crc32Text(*crc)) : std::nullopt;
    };
    size_t kept = 0;
    ParallelChecksums pool(n, head, reader_.ThreadSafe() ? ParallelChecksums::ThreadsFor(n) : 1, data_.AbortFlag);
    for (size_t m = 0; m < n; ++m) {
        if (!RecordPulse(m, paths[m]))
            break;
        if (!passes[m])
            continue;
        const int64_t c = data_.FileCount;
        if (c % (c <= 5000 ? 20 : c <= 30000 ? 200 : 2000) == 0)
            observer_.SetStaticFile(*paths[m]);
        auto text = pool.Take(m, [this] { observer_.Pump(); });
        if (!text) {
            NoteUnreadableFile(data_, *paths[m]);
            continue;
        }
        Datei record = std::move(work[m]);
        record.Checksum = std::move(*text);
        work[kept++] = std::move(record);
        ++data_.FileCount;
        observer_.Pump();
        StepProgressChecksum(data_, observer_, data_.FileCount);
    }
    work.resize(kept);
    data_.FileCount = static_cast<int32_t>(kept);
}

void Search::SpeedSearchStart() {
    WriteStepLog(kUnit, 204, "SpeedSearchStart called");
    const auto method = static_cast<ChecksumMethod>(options_.ChecksumMethod);
    const auto& source = data_.ResultList;
    const size_t n = source.size();
    observer_.ProgressReset(static_cast<int64_t>(n));
    data_.WorkList.clear();
    data_.WorkList.reserve(n);
    std::vector<std::optional<std::string>> paths(n);
    for (size_t i = 0; i < n; ++i)
        paths[i] = RecordPath(source[i]);
    const auto full = [&](size_t i) -> std::optional<std::string> {
        return paths[i] ? ChecksumOfFile(FoundFile::At(*paths[i], source[i].Stamp.Id()), method, reader_) : std::nullopt;
    };
    ParallelChecksums pool(n, full, reader_.ThreadSafe() ? ParallelChecksums::ThreadsFor(n) : 1, data_.AbortFlag);
    for (size_t i = 0; i < n; ++i) {
        if (!RecordPulse(i, paths[i]))
            break;
        if (!paths[i])
            continue;
        // A file whose checksum cannot be computed is dropped, never kept as an empty record.
        auto checksum = pool.Take(i, [this] { observer_.Pump(); });
        if (!checksum) {
            NoteUnreadableFile(data_, *paths[i]);
            continue;
        }
        Datei record = source[i];
        record.Checksum = std::move(*checksum);
        data_.WorkList.push_back(std::move(record));
        observer_.Pump();
        StepProgressChecksum(data_, observer_, static_cast<int64_t>(i));
    }
    data_.FileCount = static_cast<int32_t>(data_.WorkList.size());
}

SearchFacts Search::Facts() const {
    SearchFacts f = FactsOf(options_);
    f.FileCount = data_.FileCount;
    f.PreCountTotal = data_.PreCountTotal;
    f.TotalCount = options_.SpeedMode ? data_.SizedFileCount : data_.FileCount;
    f.TotalBytes = data_.TotalBytes;
    return f;
}

// Orders the result list and turns it into the groups of the result tree.
std::shared_ptr<const SearchResult> Search::MakeResult() {
    OrderResultBySizeAndChecksum(data_);
    auto result = std::make_shared<SearchResult>();
    result->Groups = BuildResultGroups(data_.ResultList);
    result->Folders = std::make_shared<const FolderTable>(data_.Folders);
    result->Facts = Facts();
    result->RecordCount = static_cast<int64_t>(data_.ResultList.size());
    result->CounterText = LangText("ID5041") + " " + SizeToText(result->RecordCount) + " " + LangText("ID5042") +
                          " " + SizeToText(result->Facts.TotalCount) + " " + LangText("ID5043");
    return result;
}

SearchOutcome Search::Run(Mode mode) {
    SearchOutcome outcome;
    std::shared_ptr<const SearchResult> result;
    // The one guard of the run: a stage that fails ends the run as failed, never as a partial result.
    try {
        outcome.End = RunStages(mode);
        if (outcome.End == SearchEnd::Found) {
            result = MakeResult();
            // The result holds its own copies.
            data_.WorkList.clear();
            data_.ResultList.clear();
        }
    } catch (const std::exception& e) {
        outcome.End = SearchEnd::Failed;
        outcome.FailureClass = typeid(e).name();
        outcome.FailureMessage = e.what();
    } catch (...) {
        outcome.End = SearchEnd::Failed;
        outcome.FailureClass = "unknown";
        outcome.FailureMessage = "unknown failure";
    }
    if (outcome.End == SearchEnd::Failed)
        WriteStepLog(kUnit, 211, "Error: Unexpected End");
    outcome.Facts = result ? result->Facts : Facts();
    outcome.Result = std::move(result);
    return outcome;
}

SearchEnd Search::RunStages(Mode mode) {
    const bool soft = mode == Mode::Soft;
    const bool speed = options_.SpeedMode;
    if (soft)
        WriteStepLog(kUnit, 20811, "ProcessSoftSearch called");
    else
        WriteStepLog(kUnit, 208, "ProcessSearch called");
    DisplayParameters();
    ShowElapsedTime(data_, observer_);
    Report("ID5000");
    if (!ClearData()) {
        Report("ID5018");
        return SearchEnd::Stopped;
    }
    SetScreensaver(false);
    observer_.SetButtonsBusy(true);
    if (!CheckPowerState())
        return SearchEnd::Stopped;
    CompileMasks();

    // Pre-count: sizes the lists and the progress bar.
    const auto& paths = options_.Paths;
    data_.PathCounts.assign(paths.size(), PathCount{});
    WriteStepLog(kUnit, 207, "FullInitSearch called");
    for (size_t i = 0; i < paths.size() && !data_.AbortFlag; ++i) {
        if (!IsFolder(paths[i]))
            continue;
        auto walker = PrepareFileFinder(paths[i]);
        data_.PathBytes = 0;
        Report("ID5020", paths[i]);
        WriteStepLog(kUnit, 208, "FullInitSearch called with " + paths[i]);
        CountPathFiles(*walker, i);
    }
    WriteStepLog(kUnit, 209, "FullInit closed");
    ShowElapsedTime(data_, observer_);
    // Stopped by the user: never reported as a search that found nothing.
    if (data_.AbortFlag)
        return SearchEnd::Stopped;

    // Scan.
    Report("ID5019");
    data_.WorkList.reserve(static_cast<size_t>(data_.PreCountTotal) + 1000);
    data_.Folders.Reset(data_.FolderEstimate);
    if (speed)
        Report("ID5031");
    for (size_t i = 0; i < paths.size() && !data_.AbortFlag; ++i) {
        if (!IsFolder(paths[i]))
            continue;
        auto walker = PrepareFileFinder(paths[i]);
        data_.PathBytes = 0;
        ShowElapsedTime(data_, observer_);
        observer_.ProgressReset(data_.PathCounts[i].Files);
        Report("ID5006", paths[i]);
        data_.PathTotalText = SizeToMBText(data_.PathCounts[i].Bytes);
        if (data_.AbortFlag)
            return SearchEnd::Stopped;
        if (speed) {
            // Sizes of every folder first: a file is dropped for want of a same-size partner only
            // after all folders have been listed.
            Report("ID5064");
            SpeedSearchStartSizes(*walker);
            if (!soft)
                observer_.ProgressPosition(0);
            if (data_.AbortFlag)
                return SearchEnd::Stopped;
        } else {
            SearchStart(*walker);
            if (!soft)
                observer_.ProgressPosition(0);
        }
        data_.TotalBytes += data_.PathBytes;
    }
    if (speed) {
        SortBySizeDescending(data_.WorkList, static_cast<int64_t>(data_.WorkList.size()) - 1);
        observer_.ProgressPosition(0);
        if (KeepEqualSizes(data_, observer_) == StepStatus::Aborted)
            return SearchEnd::Stopped;
        data_.FileCount = 0;
        Report("ID5065");
        SpeedSearchStartFrags();
        observer_.ProgressPosition(0);
        if (data_.AbortFlag)
            return SearchEnd::Stopped;
    }

    // Grouping.
    ShowElapsedTime(data_, observer_);
    Report("ID5025");
    if (speed) {
        ShowElapsedTime(data_, observer_);
        SortBySizeDescending(data_.WorkList, static_cast<int64_t>(data_.WorkList.size()) - 1);
        observer_.ProgressPosition(0);
        if (KeepEqualSizes(data_, observer_) == StepStatus::Aborted)
            return SearchEnd::Stopped;
    }
    Report("ID5026");
    SortByChecksum(data_.WorkList, static_cast<int64_t>(data_.WorkList.size()) - 1);
    ShowElapsedTime(data_, observer_);
    OrderChecksumRunsBySize(data_);
    if (KeepEqualChecksums(data_, observer_) == StepStatus::Aborted)
        return SearchEnd::Stopped;
    ShowElapsedTime(data_, observer_);

    if (speed) {
        Report("ID5035");
        SpeedSearchStart();
        ShowElapsedTime(data_, observer_);
        Report("ID5026");
        OrderChecksumRunsBySize(data_);
        SortByChecksum(data_.WorkList, static_cast<int64_t>(data_.WorkList.size()) - 1);
        // The sort is not stable: bring equal sizes together again inside each checksum run.
        OrderChecksumRunsBySize(data_);
        if (KeepEqualChecksums(data_, observer_) == StepStatus::Aborted)
            return SearchEnd::Stopped;
    }

    ShowElapsedTime(data_, observer_);
    if (options_.ByteCompare && ByteToByteComparison(data_, observer_) == StepStatus::Aborted)
        return SearchEnd::Stopped;

    // Closing report.
    Report("ID5027");
    Report("ID5014");
    ShowElapsedTime(data_, observer_);
    Report("ID5015", SecondsToHMS((data_.LastTick - data_.SearchStartTick) / 1000));
    Report("ID5016", SizeToMBText(data_.TotalBytes) + " MB");

    if (data_.ResultList.size() < 2)
        return SearchEnd::NothingFound;
    Report("ID5024");
    return SearchEnd::Found;
}

}  // namespace tf
