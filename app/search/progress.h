#pragma once
#include <cstdint>
#include <string>

#include "app/search/search_data.h"
#include "services/language.h"

namespace tf {

class SearchObserver;

// Hours, minutes and seconds, each at least two digits.
std::string SecondsToHMS(int64_t seconds);

// The progress panel at the search's cadences; a count updates the panel when it is a multiple of the cadence.
int64_t ScanCadence(int64_t count);      // 1 / 10 / 50 / 100
int64_t ChecksumCadence(int64_t count);  // 20 / 50 / 200
int64_t CountCadence(int64_t count);     // 100 / 200 / 1000

void ShowElapsedTime(SearchData& data, SearchObserver& observer);
void StepProgressScan(SearchData& data, SearchObserver& observer);
void StepProgressChecksum(SearchData& data, SearchObserver& observer, int64_t count);
void StepProgressCompare(SearchData& data, SearchObserver& observer, int64_t index);
void ShowCountAndFile(SearchObserver& observer, int64_t count, const std::string& path);

}  // namespace tf
