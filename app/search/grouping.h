#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/search/folder_table.h"
#include "app/search/records.h"
#include "app/search/search_data.h"
#include "app/search/search_result.h"

namespace tf {

class SearchObserver;

// What a step leaves the search with. A step that fails throws; the run reports the failure.
enum class StepStatus { Continue, Aborted };

// Keeps the runs of two or more records of equal checksum and equal size from WorkList in ResultList.
StepStatus KeepEqualChecksums(SearchData& data, SearchObserver& observer);
// Keeps in WorkList the records whose size occurs at least twice; WorkList is sorted largest first.
StepStatus KeepEqualSizes(SearchData& data, SearchObserver& observer);
// Orders each run of equal checksums by size, largest first.
void OrderChecksumRunsBySize(SearchData& data);
// Orders ResultList by size, largest first, and each run of one size by checksum.
void OrderResultBySizeAndChecksum(SearchData& data);
// One group per change of checksum or size between neighbouring records of List.
std::vector<ResultGroup> BuildResultGroups(const SearchData& data, const std::vector<FileRecord>& list);

}  // namespace tf
