#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/search/folder_table.h"
#include "app/search/records.h"
#include "app/search/search_data.h"

namespace tf {

class SearchObserver;

// What a step leaves the search with.
enum class StepStatus { Continue, Aborted };

// One group node of the result tree with its files, in tree order.
struct ResultGroup {
    std::string Checksum;
    std::vector<Datei> Files;
};

// A finished search: its groups and the folder table their records point into.
struct SearchResult {
    std::vector<ResultGroup> Groups;
    std::shared_ptr<const FolderTable> Folders;
    int64_t RecordCount = 0;  // files in the result
    int64_t TotalCount = 0;   // files met by the search
    std::string CounterText;  // the result counter's caption
    bool SpeedMode = false;
};

// Keeps the runs of two or more records of equal checksum and equal size from WorkList in ResultList.
StepStatus KeepEqualChecksums(SearchData& data, SearchObserver& observer);
// Keeps in WorkList the records whose size occurs at least twice; WorkList is sorted largest first.
StepStatus KeepEqualSizes(SearchData& data, SearchObserver& observer);
// Orders each run of equal checksums by size, largest first.
void OrderChecksumRunsBySize(SearchData& data);
// Orders ResultList by size, largest first, and each run of one size by checksum.
void OrderResultBySizeAndChecksum(SearchData& data);
// One group per change of checksum or size between neighbouring records of ResultList.
std::vector<ResultGroup> BuildResultGroups(const std::vector<Datei>& resultList);

}  // namespace tf
