#pragma once
#include <cstdint>
#include <vector>

#include "app/search/records.h"

namespace tf {

// The one Shell sort both orders use. It is not stable, and the order it leaves among equal keys
// shows in the result tree, so its exact sequence of swaps matters.
// Sorts List[0..Last] by checksum text, ascending, without regard to letter case.
void SortByChecksum(std::vector<Datei>& list, int64_t last);
// Sorts List[0..Last] by size, largest first.
void SortBySizeDescending(std::vector<Datei>& list, int64_t last);
bool IndexListContains(const std::vector<int32_t>& list, int64_t last, int32_t value);

}  // namespace tf
