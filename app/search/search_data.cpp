/*
 * Holds the state of one search: a hash set of file identities, the reset of all counters and
 * lists, and the conversion of compact file records into the forms other code uses. Records keep
 * only an offset into the shared name store and a folder number, so names and paths can be rebuilt
 * only while both tables still hold the entries.
 */
#include "app/search/search_data.h"

#include <chrono>

#include "services/steplog.h"

namespace tf {

// Linear probing that ends at the id itself or at the first all-zero slot. The mask needs a
// power-of-two table, and the loop needs at least one empty slot to end on a missing id.
std::size_t FileIdSet::Probe(const FileId& id) const {
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t h = (static_cast<std::uint64_t>(id.Ino) ^ (static_cast<std::uint64_t>(id.Dev) << 40)) *
                            0x9E3779B97F4A7C15ull;
    std::size_t i = static_cast<std::size_t>(h >> 20) & mask;
    while (!(slots_[i] == id) && (slots_[i].Ino != 0 || slots_[i].Dev != 0))
        i = (i + 1) & mask;
    return i;
}

bool FileIdSet::Insert(const FileId& id) {
    // Keeps the table at most half full: with 1024 slots, the 513th insert doubles it first. This
    // also allocates the initial table.
    if ((size_ + 1) * 2 > slots_.size())
        Grow();
    FileId& slot = slots_[Probe(id)];
    // All zeros marks an empty slot, so a zero id is never reported as a duplicate.
    if (slot == id && (id.Ino != 0 || id.Dev != 0))
        return false;
    slot = id;
    ++size_;
    return true;
}

bool FileIdSet::Contains(const FileId& id) const {
    if (slots_.empty() || (id.Ino == 0 && id.Dev == 0))
        return false;
    return slots_[Probe(id)] == id;
}

void FileIdSet::Grow() {
    std::vector<FileId> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, FileId{});
    size_ = 0;
    // Slot positions depend on the table size, so each id is hashed again; Insert also rebuilds
    // the count.
    for (const FileId& id : old)
        if (id.Ino != 0 || id.Dev != 0)
            Insert(id);
}

void FileIdSet::Clear() {
    slots_ = {};
    size_ = 0;
}

void SearchData::Clear(int64_t nowTick) {
    WorkList = {};
    ResultList = {};
    Names.Clear();
    EarlyChecksums = {};
    Folders.Reset();
    PathCounts.clear();
    SeenFolders.clear();
    LastSeenFolder.clear();
    FileCount = 0;
    SizedFileCount = 0;
    UnreadableFiles = 0;
    TotalBytes = 0;
    PathBytes = 0;
    PreCountTotal = 0;
    FolderEstimate = 1;
    CurrentFolder.clear();
    SearchStartTick = nowTick;
    LastTick = nowTick;
    // Without this, an Esc from an earlier run would stop the next one at once.
    AbortFlag = false;
}

FileRecord SearchData::Record(std::string_view name, int32_t folderIndex, int64_t size, double date, FileId id,
                              const struct timespec& mtime) {
    FileRecord r;
    r.NameOffset = Names.Add(name);
    r.NameLength = static_cast<std::uint16_t>(name.size());
    r.FolderIndex = folderIndex;
    r.Size = size;
    r.Date = date;
    r.Id = id;
    r.MTimeSec = mtime.tv_sec;
    r.MTimeNsec = static_cast<std::uint32_t>(mtime.tv_nsec);
    return r;
}

std::optional<FoundFile> SearchData::FoundFileOf(const FileRecord& record) const {
    auto folder = Folders.FolderPath(record.FolderIndex);
    if (!folder)
        return std::nullopt;
    return FoundFile{std::move(*folder), std::string(Name(record)), nullptr, record.Id};
}

std::optional<std::string> SearchData::PathOf(const FileRecord& record) const {
    auto folder = Folders.FolderPath(record.FolderIndex);
    if (!folder)
        return std::nullopt;
    // No separator is added, so folder paths must end in one: "/a/" and "b" give "/a/b".
    return folder->append(Name(record));
}

Datei SearchData::ToDatei(const FileRecord& record) const {
    Datei d;
    d.Name = std::string(Name(record));
    d.FolderIndex = record.FolderIndex;
    d.Size = record.Size;
    d.Checksum = record.Key.Text();
    d.Date = record.Date;
    d.ConfirmedSet = record.ConfirmedSet;
    // A record the walk made knows its file; one without an identity knows none.
    d.Stamp = FileStamp{record.Id != FileId{}, static_cast<uint64_t>(record.Id.Dev), static_cast<uint64_t>(record.Id.Ino),
                        record.MTimeSec, record.MTimeNsec};
    return d;
}

void NoteUnreadableFile(SearchData& data, const std::string& path) {
    // After an abort, failures are neither counted nor logged.
    if (data.AbortFlag)
        return;
    ++data.UnreadableFiles;
    WriteStepLog("search", 109, "File not readable: " + path);
}

int64_t TickCount() {
    using namespace std::chrono;
    // The steady clock ignores changes to the system time, so only differences between ticks have
    // meaning.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace tf
