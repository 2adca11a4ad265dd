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

// The same two sorts over the records of the passes, with the same comparisons and so the same
// order of equal keys: each record's key is turned once into its rank among all keys, the Shell
// sort moves ranks with positions, and the records move once at the end. A list already in order
// is left as it is, as the Shell sort would leave it. First .. Last is the part sorted.
void SortByChecksum(std::vector<FileRecord>& list, int64_t first, int64_t last);
void SortBySizeDescending(std::vector<FileRecord>& list, int64_t first, int64_t last);

bool IndexListContains(const std::vector<int32_t>& list, int64_t last, int32_t value);

}  // namespace tf
