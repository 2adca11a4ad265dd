#pragma once
#include <string>

#include "app/search/grouping.h"
#include "app/search/search_data.h"

namespace tf {

class SearchObserver;

// True when both files can be read to their end and hold the same bytes.
bool CompareFilesBinary(const std::string& path1, const std::string& path2);

// Confirms every group of ResultList byte by byte; records equal to no other record leave it.
// Esc ends the pass as aborted, so an unconfirmed group is never shown as confirmed.
StepStatus ByteToByteComparison(SearchData& data, SearchObserver& observer);

}  // namespace tf
