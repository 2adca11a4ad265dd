#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "results/result_tree.h"

namespace tf {

// The rules by which the result window checks or unchecks many files at once. Each walks the whole
// tree inside one update block and touches only candidates (enabled file nodes with a check box);
// a matching candidate becomes checked (Checked true) or unchecked, the others keep their state.
// Each gives the number of candidates that matched.
//
// Folder rules compare the folder path byte for byte: this platform tells letter cases apart, so
// "/Data/" and "/data/" are different folders. A folder is a prefix ending in "/", so "/data"
// holds "/data/sub/" but not "/database/".

// Folder path equal to Folder (taken with a trailing "/"). An empty Folder matches nothing.
int32_t CheckFilesInFolder(ResultTree& tree, const std::string& folder, bool checked);
// Folder path in Folder or below it. An empty Folder matches nothing.
int32_t CheckFilesBelowFolder(ResultTree& tree, const std::string& folder, bool checked);
// Folder on the file system mounted at MountPoint: its own mount point among MountPoints (the
// longest one that holds it) is MountPoint, so a file system mounted below it is not included.
int32_t CheckFilesOnMount(ResultTree& tree, const std::string& mountPoint, const std::vector<std::string>& mountPoints,
                          bool checked);
// A part of the path as the user typed it: a text that begins with "/" names a folder and is taken
// as CheckFilesBelowFolder; any other text is a part of the folder path, found without regard to
// letter case. An empty Text matches nothing.
int32_t CheckFilesWherePathContains(ResultTree& tree, const std::string& text, bool checked);
// The name contains Text, without regard to letter case. An empty Text matches nothing.
int32_t CheckFilesWhereNameContains(ResultTree& tree, const std::string& text, bool checked);
// The extension of the name (from its last dot, dot included; empty without a dot) equals Ext
// without regard to letter case; an empty Ext matches the names without extension.
int32_t CheckFilesByExtension(ResultTree& tree, const std::string& ext, bool checked);
int32_t CheckFilesBySize(ResultTree& tree, bool checked, int64_t size);
// The file's date lies on the same calendar day as Date (days since 1899-12-30, local time).
int32_t CheckFilesByDate(ResultTree& tree, bool checked, double date);

// The calendar day of a date: its whole days since 1899-12-30, rounded down.
int64_t CalendarDay(double date);
// The lower-cased extension of a file name, dot included; empty without a dot.
std::string LowerExtension(const std::string& name);

// One flag per folder slot of the tree: whether the slot's folder passes Test (an empty slot never
// does). Folder rules test each folder once this way rather than once per file.
std::vector<char> FolderSlotsWhere(const ResultTree& tree, const std::function<bool(const std::string&)>& test);
// The node's folder slot is flagged in Slots.
bool InFolderSlots(const TreeNode& node, const std::vector<char>& slots);

// Every candidate checked (Checked), unchecked, or toggled (Toggle: 2 becomes 0, anything else 2).
void CheckNodes(ResultTree& tree, bool checked, bool toggle);

// Every candidate that has another candidate before it in its group (or, for the last, after it)
// becomes checked, so that each group keeps one file it does not check: a file that an action has
// already handled is no longer there to keep.
void CheckAllButFirstOfEachGroup(ResultTree& tree);
void CheckAllButLastOfEachGroup(ResultTree& tree);

// When Focused is a candidate: every other file node of its group set to Checked (also those already
// handled, which stay unmarked), and Focused itself too when IncludeFocused. False when Focused is
// no candidate, and then nothing changes.
bool CheckGroupOf(ResultTree& tree, NodeRef focused, bool checked, bool includeFocused);

}  // namespace tf
