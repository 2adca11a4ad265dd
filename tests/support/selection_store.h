#pragma once
#include <set>
#include <string>

#include "app/search/grouping.h"
#include "results/result_tree.h"

namespace tf::test {

// A small result whose folders test the selection rules (the files of "CCCC" stand in this order in
// any locale; the order of the others follows the locale's collation):
//   "AAAA": readme.txt (/data/), txt2html.exe (/data/sub/), NOTES (/database/), 100 bytes each;
//   "BBBB": photo.JPG (/Data/), photo.jpg (/mnt/usb/photos/), gone.jpg (/mnt/usb2/), 200 bytes each;
//   "CCCC": first.bin (/k1/), second.bin (/k2/), third.bin (/k3/), 300 bytes each.
// Dates (days since 1899-12-30): readme.txt 23.12.2004 08:00, txt2html.exe the same day 17:00,
// photo.JPG the same day 23:59, NOTES the next day 00:01; the others later days.
SearchResult SelectionResult();
// The state an earlier action left: gone.jpg and first.bin handled (disabled, no check box), first.bin
// still holding the checked state.
void MarkHandledFiles(ResultTree& tree);
// The store, filled and marked.
void FillSelectionStore(ResultTree& tree);

// The file node of that name; none when there is none.
NodeRef FileNamed(const ResultTree& tree, const std::string& name);
// The names of the file nodes whose check state is 2, handled ones included.
std::set<std::string> CheckedNames(const ResultTree& tree);
// Sets exactly these file nodes' check state to 2 and every other's to 0, handled ones included.
void SetCheckedNames(ResultTree& tree, const std::set<std::string>& names);
// Every file name of the store.
std::set<std::string> AllNames();

}  // namespace tf::test
