#pragma once
#include <string>

#include "app/search/grouping.h"
#include "app/search/search_data.h"
#include "platform/found_file.h"

namespace tf {

class SearchObserver;

// True when both files can be read to their end and hold the same bytes.
bool CompareFilesBinary(const std::string& path1, const std::string& path2);
// The same for two files the walk found: false when either is no longer the file the walk saw.
bool CompareFilesBinary(const FoundFile& file1, const FoundFile& file2);

// Confirms every group of ResultList byte by byte; records equal to no other record leave it.
// Esc ends the pass as aborted, so an unconfirmed group is never shown as confirmed.
StepStatus ByteToByteComparison(SearchData& data, SearchObserver& observer);

}  // namespace tf
