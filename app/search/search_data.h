#pragma once
#include <atomic>
#include <cstdint>
#include <ctime>
#include <string>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/search/folder_table.h"
#include "app/search/records.h"

namespace tf {

// The files a search has taken, each (device, inode) once: a flat table with open addressing, since
// a search meets millions of files and a node per file would cost more than the file's record.
class FileIdSet {
public:
    // True when Id was not in the set yet.
    bool Insert(const FileId& id);
    bool Contains(const FileId& id) const;
    void Clear();
    std::size_t Size() const { return size_; }

private:
    void Grow();
    // The slot that holds Id, or the free slot where it would go.
    std::size_t Probe(const FileId& id) const;
    std::vector<FileId> slots_;  // inode 0 marks a free slot: no file has it
    std::size_t size_ = 0;
};

// The lists, the folder table and the counters that the passes of one search share.
// Owned by the search; a finished result keeps its folder table.
struct SearchData {
    std::vector<FileRecord> WorkList;    // files of the running pass
    std::vector<FileRecord> ResultList;  // runs of two or more equal checksums
    NameArena Names;                     // the names of the records
    std::vector<ChecksumKey> EarlyChecksums;  // full checksums read together with the heads
    FolderTable Folders;            // every folder in which a file was taken
    std::vector<PathCount> PathCounts;  // one per search path, by the same index

    int32_t FileCount = 0;
    int32_t ResultCount = 0;
    int32_t FolderEstimate = 1;
    std::unordered_set<std::string> SeenFolders;
    std::string LastSeenFolder;
    std::string CurrentFolder;
    int32_t PreCountTotal = 0;
    int64_t TotalBytes = 0;
    int64_t PathBytes = 0;
    int64_t SizedFileCount = 0;
    int32_t UnreadableFiles = 0;  // files taken by the walk whose contents could not be read
    double CurrentFileDate = 0;
    std::string PathTotalText;
    int64_t SearchStartTick = 0;
    int64_t LastTick = 0;
    std::atomic<bool> AbortFlag{false};

    // The clearing step at the start of a search; ResultCount is left for the first grouping step.
    void Clear(int64_t nowTick);

    std::string_view Name(const FileRecord& record) const { return Names.Get(record.NameOffset, record.NameLength); }
    // A record for a file of the walk, its name put into the arena.
    FileRecord Record(std::string_view name, int32_t folderIndex, int64_t size, double date, FileId id,
                      const struct timespec& mtime = {});
    // The file of Record as the walk found it, or nothing when its slot holds no folder.
    std::optional<FoundFile> FoundFileOf(const FileRecord& record) const;
    // Full path, or nothing when its slot holds no folder.
    std::optional<std::string> PathOf(const FileRecord& record) const;
    // The record as the result tree holds it.
    Datei ToDatei(const FileRecord& record) const;
};

// Counts a file whose checksum could not be read (gone, swapped since the walk, a read error) and
// names it in the step log; nothing while the search is being stopped, when files go unread anyway.
void NoteUnreadableFile(SearchData& data, const std::string& path);

// Milliseconds of a monotonic clock.
int64_t TickCount();

}  // namespace tf
