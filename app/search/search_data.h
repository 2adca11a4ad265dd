#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/search/folder_table.h"
#include "app/search/records.h"

namespace tf {

// The lists, the folder table and the counters that the passes of one search share.
// Owned by the search; a finished result keeps its folder table.
struct SearchData {
    std::vector<Datei> WorkList;    // files of the running pass
    std::vector<Datei> ResultList;  // runs of two or more equal checksums
    std::vector<Datei> SortTemp;    // scratch list of the run reordering steps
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
};

// Counts a file whose checksum could not be read (gone, swapped since the walk, a read error) and
// names it in the step log; nothing while the search is being stopped, when files go unread anyway.
void NoteUnreadableFile(SearchData& data, const std::string& path);

// Milliseconds of a monotonic clock.
int64_t TickCount();

}  // namespace tf
