/*
 * Checks or unchecks many files of the result tree by one rule. The folder rules first test each
 * folder of the table once, which gives a vector of flags, and then look up each file's flag by
 * its folder index; the name, extension, size and date rules test the file itself. Both kinds go
 * through CheckWhere, which walks the candidates and sets their state. The rules that work on
 * positions within a group, and the one that can toggle, have their own loops.
 */
#include "results/selection.h"

#include "platform/folder_path.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "platform/drives.h"
#include "results/tree_cells.h"
#include "services/lower_case.h"

namespace tf {

namespace {

// substr stops at the end of the text, so a text shorter than the prefix compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Sets every candidate that Match accepts to the state; gives how many matched.
template <typename Match>
int32_t CheckWhere(ResultTree& tree, bool checked, Match match) {
    const uint8_t state = checked ? kChecked : kUnchecked;
    int32_t matched = 0;
    TreeUpdateBlock block(tree);
    for (int32_t g = 0; g < tree.GroupCount(); ++g) {
        const auto& children = tree.Groups()[static_cast<size_t>(g)].Children;
        for (int32_t f = 0; f < static_cast<int32_t>(children.size()); ++f) {
            const NodeRef ref{g, f};
            if (!tree.IsCandidate(ref) || !match(children[static_cast<size_t>(f)]))
                continue;
            // Counts matches, not changes: a file that already has the wanted state is counted
            // too.
            ++matched;
            tree.SetCheckState(ref, state);
        }
    }
    return matched;
}

int32_t CheckInSlots(ResultTree& tree, const std::vector<char>& slots, bool checked) {
    return CheckWhere(tree, checked, [&](const TreeNode& n) { return InFolderSlots(n, slots); });
}

}  // namespace

// The flags follow the slot order of the folder table, so a file's FolderIndex is the position of
// its flag. A tree without a folder table gives an empty vector, in which InFolderSlots finds
// nothing.
std::vector<char> FolderSlotsWhere(const ResultTree& tree, const std::function<bool(const std::string&)>& test) {
    std::vector<char> pass;
    if (!tree.Folders())
        return pass;
    const auto& slots = tree.Folders()->Slots();
    pass.resize(slots.size(), 0);
    for (size_t i = 0; i < slots.size(); ++i)
        pass[i] = !slots[i].Path.empty() && test(slots[i].Path);
    return pass;
}

// A negative index becomes a huge number in the cast and fails the bound check, like any other
// index past the end.
bool InFolderSlots(const TreeNode& node, const std::vector<char>& slots) {
    const auto i = static_cast<size_t>(node.Data.FolderIndex);
    return i < slots.size() && slots[i];
}

int32_t CheckFilesInFolder(ResultTree& tree, const std::string& folder, bool checked) {
    if (folder.empty())
        return 0;
    const std::string wanted = AddBackslash(folder);
    return CheckInSlots(tree, FolderSlotsWhere(tree, [&](const std::string& path) { return path == wanted; }), checked);
}

int32_t CheckFilesBelowFolder(ResultTree& tree, const std::string& folder, bool checked) {
    if (folder.empty())
        return 0;
    const std::string prefix = AddBackslash(folder);
    return CheckInSlots(tree, FolderSlotsWhere(tree, [&](const std::string& path) { return StartsWith(path, prefix); }),
                        checked);
}

int32_t CheckFilesOnMount(ResultTree& tree, const std::string& mountPoint, const std::vector<std::string>& mountPoints,
                          bool checked) {
    if (mountPoint.empty())
        return 0;
    const std::string wanted = AddBackslash(mountPoint);
    // The prefix test is needed but not enough. With mount points "/" and "/mnt/usb/", the folder
    // "/mnt/usb/a/" also starts with "/", but its own mount point is "/mnt/usb/", so a call for
    // "/" leaves it out.
    const auto onMount = [&](const std::string& path) {
        return StartsWith(path, wanted) && MountPointOf(path, mountPoints) == wanted;
    };
    return CheckInSlots(tree, FolderSlotsWhere(tree, onMount), checked);
}

int32_t CheckFilesWherePathContains(ResultTree& tree, const std::string& text, bool checked) {
    if (text.empty())
        return 0;
    // The leading slash also decides about letter case: "photo" finds "/data/Photos/", while
    // "/data/photo" is compared byte for byte as a whole folder name and does not.
    if (text.front() == '/')
        return CheckFilesBelowFolder(tree, text, checked);
    const std::string part = LowerCaseText(text);
    const auto contains = [&](const std::string& path) { return LowerCaseText(path).find(part) != std::string::npos; };
    return CheckInSlots(tree, FolderSlotsWhere(tree, contains), checked);
}

int32_t CheckFilesWhereNameContains(ResultTree& tree, const std::string& text, bool checked) {
    if (text.empty())
        return 0;
    const std::string part = LowerCaseText(text);
    return CheckWhere(tree, checked,
                      [&](const TreeNode& n) { return LowerCaseText(n.Data.Name).find(part) != std::string::npos; });
}

std::string LowerExtension(const std::string& name) { return LowerCaseText(ExtractFileExt(name)); }

// Ext has to include its dot: "JPG" matches nothing, while ".JPG" matches "a.jpg". There is no
// early return for an empty Ext, because that is a valid request.
int32_t CheckFilesByExtension(ResultTree& tree, const std::string& ext, bool checked) {
    const std::string wanted = LowerCaseText(ext);
    return CheckWhere(tree, checked, [&](const TreeNode& n) { return LowerExtension(n.Data.Name) == wanted; });
}

int32_t CheckFilesBySize(ResultTree& tree, bool checked, int64_t size) {
    return CheckWhere(tree, checked, [&](const TreeNode& n) { return n.Data.Size == size; });
}

// The negated comparison also catches NaN, for which every ordinary comparison is false, and keeps
// the cast within the range of int64_t. Rounding down matters before day 0: -0.25 belongs to day
// -1, whereas plain truncation would put it on day 0 together with 0.25.
int64_t CalendarDay(double date) {
    // Days far outside any file date (or no number at all) count as no day.
    if (!(std::fabs(date) < 1e15))
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::floor(date));
}

int32_t CheckFilesByDate(ResultTree& tree, bool checked, double date) {
    const int64_t day = CalendarDay(date);
    // Without this return, a date that is no day would match every file whose own date is no day
    // either.
    if (day == std::numeric_limits<int64_t>::min())
        return 0;
    return CheckWhere(tree, checked, [&](const TreeNode& n) { return CalendarDay(n.Data.Date) == day; });
}

// Checked has no effect when Toggle is set.
void CheckNodes(ResultTree& tree, bool checked, bool toggle) {
    TreeUpdateBlock block(tree);
    for (int32_t g = 0; g < tree.GroupCount(); ++g) {
        for (int32_t f = 0; f < tree.ChildCount(g); ++f) {
            const NodeRef ref{g, f};
            if (!tree.IsCandidate(ref))
                continue;
            if (toggle)
                tree.ToggleCheckState(ref);
            else
                tree.SetCheckState(ref, checked ? kChecked : kUnchecked);
        }
    }
}

namespace {

// Checks every candidate of each group but the one that Keep picks (the first or the last candidate).
void CheckAllButOne(ResultTree& tree, bool keepFirst) {
    TreeUpdateBlock block(tree);
    for (int32_t g = 0; g < tree.GroupCount(); ++g) {
        const int32_t count = tree.ChildCount(g);
        // Searches from the chosen end for the first candidate. With four files of which 0, 1 and
        // 3 are candidates, keeping the last gives 3, and files 0 and 1 become checked. The kept
        // file is not unchecked, so it stays checked if it was before. A group without candidates
        // leaves -1 and nothing changes.
        int32_t kept = -1;
        for (int32_t i = 0; i < count && kept < 0; ++i) {
            const int32_t f = keepFirst ? i : count - 1 - i;
            if (tree.IsCandidate({g, f}))
                kept = f;
        }
        for (int32_t f = 0; f < count; ++f)
            if (f != kept && tree.IsCandidate({g, f}))
                tree.SetCheckState({g, f}, kChecked);
    }
}

}  // namespace

void CheckAllButFirstOfEachGroup(ResultTree& tree) { CheckAllButOne(tree, true); }
void CheckAllButLastOfEachGroup(ResultTree& tree) { CheckAllButOne(tree, false); }

// The candidate test comes first because Focused supplies the group to walk. Its siblings are
// passed to SetCheckState without that test, unlike in the other rules. The result is true even
// when the group holds no other file.
bool CheckGroupOf(ResultTree& tree, NodeRef focused, bool checked, bool includeFocused) {
    if (!tree.IsCandidate(focused))
        return false;
    TreeUpdateBlock block(tree);
    for (int32_t f = 0; f < tree.ChildCount(focused.Group); ++f)
        if (f != focused.File || includeFocused)
            tree.SetCheckState({focused.Group, f}, checked ? kChecked : kUnchecked);
    return true;
}

}  // namespace tf
