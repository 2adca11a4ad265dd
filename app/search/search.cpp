#include "app/search/search.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <typeinfo>
#include <sys/stat.h>

#include "app/search/byte_compare.h"
#include "app/search/checksum.h"
#include "app/search/parallel_checksums.h"
#include "app/search/progress.h"
#include "app/search/search_observer.h"
#include "app/search/sort.h"
#include "app/search/work_order.h"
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
        takenFiles_.Clear();
        countedExcluded_.Clear();
        lastLog_ = nullptr;
        lastFolderIndex_ = -1;
        recording_ = nullptr;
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

void Search::LogFileFinder(const std::string& path) const {
    WriteStepLog(kUnit, 10000, "PrepareFileFinder called");
    const bool wild = options_.Wildcards;
    WriteStepLog(kUnit, wild ? 10001 : 10002, wild ? "Wildcard search called" : "Regex search called");
    WriteStepLog(kUnit, 10003, "Search folder: " + path);
    if (!options_.AllFiles && wild) {
        const auto& masks = options_.Masks;
        for (size_t i = 0; i < masks.size(); ++i)
            WriteStepLog(kUnit, 10010, "Includefilter mask: " + std::to_string(i) + ": " + masks[i]);
    }
}

std::unique_ptr<FileWalker> Search::PrepareFileFinder(const std::string& path) {
    LogFileFinder(path);
    WalkerOptions options;
    options.Folder = AddBackslash(path);
    options.Recurse = options_.Recursive;
    const bool wild = options_.Wildcards;
    if (!options_.AllFiles) {
        options.Archive = options_.Archive;
        options.Compressed = options_.Compressed;
        options.Hidden = options_.Hidden;
        options.ReadOnly = options_.ReadOnly;
        options.System = options_.System;
        if (wild)
            options.IncludeWildcards = options_.Masks;
        else
            options.IncludePatterns = patterns_;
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
    if (recording_)
        recording_->Events.push_back(recording_->Files.size());
    const auto log = [this](int id, std::string text) {
        if (recording_)
            recording_->Lines.push_back({recording_->Files.size(), recording_->Events.size() - 1, id, text});
        WriteStepLog(kUnit, id, text);
    };
    if (options_.FolderProtection && IsProtected(folder)) {
        log(107, "Protected Folder found: " + folder);
        walker.LeaveFolder();
    } else if (!options_.ActiveExcludes.empty()) {
        const std::string lower = LowerCaseText(folder);
        for (const auto& entry : options_.ActiveExcludes) {
            if (lower.find(entry) != std::string::npos) {
                log(10802, "Excluded files list entry found: " + folder);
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

void Search::CountPathFiles(FileWalker& walker, size_t index, WalkLog& log) {
    int32_t count = 0;
    int64_t bytes = 0;
    recording_ = &log;
    while (!walker.Stopped() && walker.Next()) {
        ++count;
        const WalkEntry& e = walker.Current();
        ShowCountAndFile(observer_, count, e.FullPath);
        bytes += e.Size;
        if (log.Folders.empty() || e.Folder != log.Folders.back())
            log.Folders.push_back(e.Folder);
        log.Files.push_back(data_.Record(e.Name, static_cast<int32_t>(log.Folders.size()) - 1, e.Size, FileDate(e),
                                         FileId{e.Dev, e.Ino}, e.MTime));
        if (count % 200 == 0) {
            ShowElapsedTime(data_, observer_);
            observer_.Pump();
            if (data_.AbortFlag) {
                walker.Stop();
                break;
            }
        }
    }
    recording_ = nullptr;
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

double Search::FileDate(const WalkEntry& entry) const {
    return ToDays(options_.DateIsAccess ? entry.ATime : entry.MTime);
}

int32_t Search::RegisterFolderOf(const WalkLog& log, int32_t logFolder) {
    if (lastLog_ != &log || lastLogFolder_ != logFolder) {
        lastFolderIndex_ = data_.Folders.RegisterFolder(log.Folders[static_cast<size_t>(logFolder)]);
        lastLog_ = &log;
        lastLogFolder_ = logFolder;
    }
    return lastFolderIndex_;
}

bool Search::Replay(WalkLog& log, size_t position) {
    for (; log.NextEvent < log.Events.size() && log.Events[log.NextEvent] <= position; ++log.NextEvent) {
        observer_.Pump();
        for (; log.NextLine < log.Lines.size() && log.Lines[log.NextLine].Before <= position &&
               log.Lines[log.NextLine].Event <= log.NextEvent;
             ++log.NextLine)
            WriteStepLog(kUnit, log.Lines[log.NextLine].Id, log.Lines[log.NextLine].Text);
        if (data_.AbortFlag)
            return false;
    }
    return true;
}

unsigned Search::Workers(size_t count) const {
    return reader_.ThreadSafe() ? ParallelPass<ChecksumKey>::ThreadsFor(count) : 1;
}

namespace {

// A worker's open folder: the files of one folder follow each other in its chunks.
class FolderCache {
public:
    // The file Name in Folder. The folder is opened once a second file of it follows the first: a
    // file alone in its folder is opened by its path, one call instead of three.
    FoundFile FileIn(const std::string& folder, std::string_view name, const FileId& id) {
        if (folder != folder_) {  // a folder path is never empty, so the first file lands here too
            opened_ = false;
            folder_ = folder;
            dir_ = nullptr;
        } else if (!opened_) {
            opened_ = true;
            const int fd = OpenFolderPath(folder);
            dir_ = fd >= 0 ? std::make_shared<const OpenFolder>(fd) : nullptr;
        }
        return FoundFile{folder, std::string(name), dir_, id};
    }
    // The file of Record, or nothing when its slot holds no folder.
    std::optional<FoundFile> FileOf(const SearchData& data, const FileRecord& record) {
        const std::string* folder = data.Folders.Folder(record.FolderIndex);
        if (!folder)
            return std::nullopt;
        return FileIn(*folder, data.Name(record), record.Id);
    }

private:
    bool opened_ = false;
    std::string folder_;  // the folder of the last file; empty before the first
    std::shared_ptr<const OpenFolder> dir_;
};

// What the head pass gives a file: the head CRC and, for a file no longer than the head, the
// full checksum of the same bytes.
struct HeadValue {
    ChecksumKey Head;
    ChecksumKey Full;  // Length 0: read by the full pass
};

std::optional<HeadValue> HeadOf(const FoundFile& file, int64_t size, int method, FileReader& reader) {
    HeadValue value;
    if (size > kCrc32HeadSize) {
        const auto crc = FileHeadCrc32(file, reader);
        if (!crc)
            return std::nullopt;
        value.Head = ChecksumKey::OfCrc32(*crc);
        return value;
    }
    // Read once, to the end: the CRC of a file below the head size is its whole CRC, and the bytes
    // of a file no longer than the head give its full checksum too.
    unsigned char bytes[kCrc32HeadSize] = {};
    std::uint64_t total = 0;
    std::uint32_t whole = 0xFFFFFFFFu;
    if (!reader.ReadFoundFile(file, FileReader::kWholeFile, [&](const unsigned char* data, std::size_t n) {
            if (total < sizeof bytes)
                std::memcpy(bytes + total, data, std::min<std::uint64_t>(n, sizeof bytes - total));
            whole = UpdateCrc32(whole, data, static_cast<std::int64_t>(n));
            total += n;
        }))
        return std::nullopt;
    value.Head = ChecksumKey::OfCrc32(size < kCrc32HeadSize ? whole ^ 0xFFFFFFFFu
                                                             : UpdateCrc32(0xFFFFFFFFu, bytes, kCrc32HeadSize) ^ 0xFFFFFFFFu);
    if (total <= sizeof bytes && method >= 0 && method <= 2)
        if (const auto full = ChecksumKeyOfBytes(bytes, static_cast<std::size_t>(total), static_cast<ChecksumMethod>(method)))
            value.Full = *full;
    return value;
}

// The files of a walk log as the scan goes over them: the first folder's files become the work list
// in place (a file taken is never written past the one being read), later folders' are appended.
template <typename Log>
class LogScan {
public:
    LogScan(SearchData& data, Log& log)
        : data_(data), log_(log), inPlace_(data.WorkList.empty()), Files(Swapped(data.WorkList, log.Files, inPlace_)) {}
    void Take(const FileRecord& record) {
        if (inPlace_)
            data_.WorkList[written_++] = record;
        else
            data_.WorkList.push_back(record);
    }
    std::string PathOf(const FileRecord& r) const {
        return log_.Folders[static_cast<size_t>(r.FolderIndex)] + std::string(data_.Name(r));
    }
    // The work list holds what was taken; the log is let go.
    void Finish() {
        if (inPlace_)
            data_.WorkList.resize(written_);
        log_ = Log{};
    }

private:
    static const std::vector<FileRecord>& Swapped(std::vector<FileRecord>& work, std::vector<FileRecord>& files,
                                                  bool inPlace) {
        if (inPlace)
            work.swap(files);
        return inPlace ? work : files;
    }
    SearchData& data_;
    Log& log_;
    bool inPlace_;
    size_t written_ = 0;

public:
    const std::vector<FileRecord>& Files;
};

}  // namespace

void Search::SearchStart(WalkLog& log) {
    WriteStepLog(kUnit, 209, "SearchStart called");
    const auto method = static_cast<ChecksumMethod>(options_.ChecksumMethod);
    LogScan<WalkLog> scan(data_, log);
    const std::vector<FileRecord>& files = scan.Files;
    const size_t count = files.size();
    const auto pathOf = [&](const FileRecord& r) { return scan.PathOf(r); };
    const bool pathFiltered = !options_.ActiveExcludes.empty();
    // Files that passed the filters wait in a batch; their checksums are computed on worker threads and
    // the files are taken in walk order, so records and progress are those of a single thread.
    std::vector<uint32_t> batch;
    constexpr size_t kBatch = 2048;
    const auto takeBatch = [&] {
        if (batch.empty())
            return;
        using Pass = ParallelPass<ChecksumKey>;
        // The workers read only the batch's records, which the search thread has not written yet.
        const auto fileOf = [&](FolderCache& folders, size_t i) {
            const FileRecord& r = files[batch[i]];
            return folders.FileIn(log.Folders[static_cast<size_t>(r.FolderIndex)], data_.Name(r), r.Id);
        };
        Pass::Work compute;
        if (method == ChecksumMethod::MD5) {
            compute = [&](Pass::Feed& feed) {
                FolderCache folders;
                Md5FilesInLanes(Md5FileFeed{[&] { return feed.Next(); },
                                            [&](size_t i) { return reader_.OpenFoundFile(fileOf(folders, i)); },
                                            [&](size_t i, std::optional<ChecksumKey> key) { feed.Done(i, key); }});
            };
        } else {
            compute = [&](Pass::Feed& feed) {
                FolderCache folders;
                while (const auto i = feed.Next())
                    feed.Done(*i, ChecksumKeyOfFile(fileOf(folders, *i), method, reader_));
            };
        }
        // Chunks of files in walk order, which keeps a folder's files together.
        std::vector<uint32_t> order(batch.size()), chunks;
        for (size_t i = 0; i < batch.size(); ++i) {
            order[i] = static_cast<uint32_t>(i);
            if (i % 16 == 0)
                chunks.push_back(static_cast<uint32_t>(i));
        }
        {
            // The workers read the batch until the pool is gone, so the batch is cleared only after it.
            Pass pool(batch.size(), compute, std::move(order), std::move(chunks), Workers(batch.size()), data_.AbortFlag);
            // After Esc the files whose checksums are done are still taken, in walk order up to the first
            // one not done, as a single thread stopped a little earlier would have left them.
            bool stopped = false;
            for (size_t i = 0; i < batch.size(); ++i) {
                stopped = stopped || data_.AbortFlag;
                std::optional<ChecksumKey> checksum;
                if (stopped) {
                    if (!pool.TakeIfDone(i, checksum))
                        break;
                } else {
                    checksum = pool.Take(i, [this] { observer_.Pump(); });
                    if (!checksum && data_.AbortFlag && !pool.TakeIfDone(i, checksum))
                        break;  // Esc came while waiting: this one was not computed
                }
                FileRecord record = files[batch[i]];
                if (!checksum) {
                    if (!stopped)
                        NoteUnreadableFile(data_, pathOf(record));
                    continue;
                }
                record.Key = *checksum;
                record.FolderIndex = RegisterFolderOf(log, record.FolderIndex);
                scan.Take(record);
                ++data_.FileCount;
                data_.PathBytes += record.Size;
                observer_.Pump();
                StepProgressScan(data_, observer_);
            }
        }
        batch.clear();
    };
    int64_t met = 0;
    bool stopped = false;
    for (size_t k = 0; k < count; ++k) {
        if (!Replay(log, k)) {
            stopped = true;
            break;
        }
        if (!CheckPowerState())
            data_.AbortFlag = true;
        observer_.Pump();
        if (data_.AbortFlag) {
            stopped = true;
            break;
        }
        const FileRecord& r = files[k];
        data_.CurrentFileDate = r.Date;
        if (!PassesFileFilter(pathFiltered ? pathOf(r) : std::string(), r.Size))
            continue;
        const int64_t every = met <= 10000 ? 2 : met <= 50000 ? 20 : met <= 100000 ? 50 : 200;
        if (met++ % every == 0)
            observer_.SetStaticFile(pathOf(r));
        if (r.Size <= 0 || data_.CurrentFileDate == 0)
            continue;
        // A file met again (a folder given twice, overlapping folders, a hard link) is one file.
        if (!TakeOnce(r.Id))
            continue;
        batch.push_back(static_cast<uint32_t>(k));
        if (batch.size() >= kBatch)
            takeBatch();
    }
    if (!data_.AbortFlag) {
        takeBatch();
        if (!stopped)
            Replay(log, SIZE_MAX);
    }
    scan.Finish();
}

void Search::SpeedSearchStartSizes(WalkLog& log) {
    WriteStepLog(kUnit, 205, "SpeedSearchStartSizes called");
    LogScan<WalkLog> scan(data_, log);
    const std::vector<FileRecord>& files = scan.Files;
    const size_t count = files.size();
    const auto pathOf = [&](const FileRecord& r) { return scan.PathOf(r); };
    const bool pathFiltered = !options_.ActiveExcludes.empty();
    int64_t n = 0;
    bool stopped = false;
    for (size_t k = 0; k < count; ++k) {
        if (!Replay(log, k)) {
            stopped = true;
            break;
        }
        ++n;
        if (n % 5 == 0) {
            if (!CheckPowerState())
                data_.AbortFlag = true;
            observer_.Pump();
            ShowElapsedTime(data_, observer_);
            if (data_.AbortFlag) {
                stopped = true;
                break;
            }
        }
        FileRecord record = files[k];
        const int64_t c = data_.FileCount;
        if (c % (c <= 5000 ? 200 : c <= 30000 ? 2000 : 5000) == 0)
            observer_.SetStaticFile(pathOf(record));
        if (record.Size <= 0)
            continue;
        // An excluded name must not claim the file: another name of it may be taken. It is still a file
        // the size pass met, and counts in the total and the bytes examined (once per file).
        if (pathFiltered && Excluded(pathOf(record))) {
            if (countedExcluded_.Insert(record.Id) && !takenFiles_.Contains(record.Id)) {
                ++data_.SizedFileCount;
                data_.PathBytes += record.Size;
            }
            continue;
        }
        if (!TakeOnce(record.Id))
            continue;
        // A file counted under an excluded name of it is not counted again.
        if (!countedExcluded_.Contains(record.Id)) {
            ++data_.SizedFileCount;
            data_.PathBytes += record.Size;
        }
        ++data_.FileCount;
        data_.CurrentFileDate = record.Date;
        const int32_t logFolder = record.FolderIndex;
        record.FolderIndex = RegisterFolderOf(log, logFolder);
        scan.Take(record);
        observer_.Pump();
        if (data_.FileCount % CountCadence(data_.FileCount) == 0) {
            record.FolderIndex = logFolder;
            ShowCountAndFile(observer_, data_.FileCount, pathOf(record));
        }
    }
    if (!stopped)
        Replay(log, SIZE_MAX);
    scan.Finish();
}

bool Search::RecordPulse(size_t index, const FileRecord& record) {
    if (index % 20 == 0) {
        if (!CheckPowerState())
            data_.AbortFlag = true;
        if (const auto path = data_.PathOf(record))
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
    data_.EarlyChecksums.clear();
    // The file filter runs here, in list order; the head CRCs of the files it takes are read ahead on
    // worker threads and handed over in the same order. The path is made only where a test reads it.
    const bool pathFiltered = !options_.ActiveExcludes.empty();
    std::vector<char> passes(n, 0);
    for (size_t m = 0; m < n; ++m) {
        const FileRecord& r = work[m];
        if (r.Size <= 0 || r.Date == 0 || !data_.Folders.Folder(r.FolderIndex))
            continue;
        data_.CurrentFileDate = r.Date;
        passes[m] = PassesFileFilter(pathFiltered ? data_.PathOf(r).value_or("") : std::string(), r.Size);
    }
    // The workers read the records only before they hand an item over, and the search thread writes
    // only records handed over already, so both may use the list at once.
    using Pass = ParallelPass<HeadValue>;
    const int method = options_.ChecksumMethod;
    const auto headWork = [&](Pass::Feed& feed) {
        FolderCache folders;
        while (const auto m = feed.Next()) {
            if (!passes[*m]) {
                feed.Done(*m, std::nullopt);
                continue;
            }
            const auto file = folders.FileOf(data_, work[*m]);
            feed.Done(*m, file ? HeadOf(*file, work[*m].Size, method, reader_) : std::nullopt);
        }
    };
    WorkOrder order = FolderOrder(work, [](const FileRecord& r) { return std::min<int64_t>(r.Size, kCrc32HeadSize); });
    size_t kept = 0;
    Pass pool(n, headWork, std::move(order.Order), std::move(order.ChunkStarts), Workers(n), data_.AbortFlag);
    for (size_t m = 0; m < n; ++m) {
        if (!RecordPulse(m, work[m]))
            break;
        if (!passes[m])
            continue;
        const int64_t c = data_.FileCount;
        if (c % (c <= 5000 ? 20 : c <= 30000 ? 200 : 2000) == 0)
            if (const auto path = data_.PathOf(work[m]))
                observer_.SetStaticFile(*path);
        auto value = pool.Take(m, [this] { observer_.Pump(); });
        if (!value) {
            if (const auto path = data_.PathOf(work[m]))
                NoteUnreadableFile(data_, *path);
            continue;
        }
        FileRecord record = work[m];
        record.Key = value->Head;
        record.Early = 0;
        if (value->Full.Length) {
            data_.EarlyChecksums.push_back(value->Full);
            record.Early = static_cast<uint32_t>(data_.EarlyChecksums.size());
        }
        work[kept++] = record;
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
    const bool known = options_.ChecksumMethod >= 0 && options_.ChecksumMethod <= 2;
    // Files no longer than the head were hashed whole with their head; only the others are read.
    const auto early = [&](const FileRecord& r) -> std::optional<ChecksumKey> {
        if (r.Early == 0 || r.Early > data_.EarlyChecksums.size())
            return std::nullopt;
        return data_.EarlyChecksums[r.Early - 1];
    };
    using Pass = ParallelPass<ChecksumKey>;
    const auto fullWork = [&](Pass::Feed& feed) {
        FolderCache folders;
        // The items this pass reads; the others are done at once.
        const auto next = [&]() -> std::optional<size_t> {
            while (const auto i = feed.Next()) {
                if (known && !early(source[*i]) && data_.Folders.Folder(source[*i].FolderIndex))
                    return i;
                feed.Done(*i, std::nullopt);
            }
            return std::nullopt;
        };
        if (method == ChecksumMethod::MD5) {
            Md5FilesInLanes(Md5FileFeed{next,
                                        [&](size_t i) -> std::unique_ptr<FileStream> {
                                            const auto file = folders.FileOf(data_, source[i]);
                                            return file ? reader_.OpenFoundFile(*file) : nullptr;
                                        },
                                        [&](size_t i, std::optional<ChecksumKey> key) { feed.Done(i, key); }});
            return;
        }
        while (const auto i = next()) {
            const auto file = folders.FileOf(data_, source[*i]);
            feed.Done(*i, file ? ChecksumKeyOfFile(*file, method, reader_) : std::nullopt);
        }
    };
    WorkOrder order = FolderOrder(source, [](const FileRecord& r) { return r.Early ? 0 : r.Size; });
    Pass pool(n, fullWork, std::move(order.Order), std::move(order.ChunkStarts), Workers(n), data_.AbortFlag);
    for (size_t i = 0; i < n; ++i) {
        if (!RecordPulse(i, source[i]))
            break;
        if (!data_.Folders.Folder(source[i].FolderIndex))
            continue;
        // A file whose checksum cannot be computed is dropped, never kept as an empty record.
        auto checksum = known ? early(source[i]) : std::nullopt;
        if (!checksum)
            checksum = pool.Take(i, [this] { observer_.Pump(); });
        if (!checksum) {
            NoteUnreadableFile(data_, data_.PathOf(source[i]).value_or(""));
            continue;
        }
        FileRecord record = source[i];
        record.Key = *checksum;
        data_.WorkList.push_back(record);
        observer_.Pump();
        StepProgressChecksum(data_, observer_, static_cast<int64_t>(i));
    }
    data_.EarlyChecksums = {};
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
    result->Groups = BuildResultGroups(data_, data_.ResultList);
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
    // The scan goes over the files that the pre-count's walk met, in the same order.
    std::vector<WalkLog> logs(paths.size());
    WriteStepLog(kUnit, 207, "FullInitSearch called");
    for (size_t i = 0; i < paths.size() && !data_.AbortFlag; ++i) {
        if (!IsFolder(paths[i]))
            continue;
        auto walker = PrepareFileFinder(paths[i]);
        data_.PathBytes = 0;
        Report("ID5020", paths[i]);
        WriteStepLog(kUnit, 208, "FullInitSearch called with " + paths[i]);
        CountPathFiles(*walker, i, logs[i]);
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
    lastLog_ = nullptr;
    lastFolderIndex_ = -1;
    if (speed)
        Report("ID5031");
    for (size_t i = 0; i < paths.size() && !data_.AbortFlag; ++i) {
        if (!IsFolder(paths[i]))
            continue;
        LogFileFinder(paths[i]);  // the lines the walk's preparation wrote; the scan replays its log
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
            SpeedSearchStartSizes(logs[i]);
            if (!soft)
                observer_.ProgressPosition(0);
            if (data_.AbortFlag)
                return SearchEnd::Stopped;
        } else {
            SearchStart(logs[i]);
            if (!soft)
                observer_.ProgressPosition(0);
        }
        data_.TotalBytes += data_.PathBytes;
    }
    if (speed) {
        SortBySizeDescending(data_.WorkList, 0, static_cast<int64_t>(data_.WorkList.size()) - 1);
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
        SortBySizeDescending(data_.WorkList, 0, static_cast<int64_t>(data_.WorkList.size()) - 1);
        observer_.ProgressPosition(0);
        if (KeepEqualSizes(data_, observer_) == StepStatus::Aborted)
            return SearchEnd::Stopped;
    }
    Report("ID5026");
    SortByChecksum(data_.WorkList, 0, static_cast<int64_t>(data_.WorkList.size()) - 1);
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
        SortByChecksum(data_.WorkList, 0, static_cast<int64_t>(data_.WorkList.size()) - 1);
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
