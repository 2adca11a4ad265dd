/*
 * Loads and saves a list of reference folders, and uses such a list to check files in the result
 * tree. The list is plain text, one folder per line, and may lie in the program or the data
 * folder; loading prefers the newer copy. The comparison marks the folders that lie under a
 * reference once, then goes through the groups and checks the files outside the references
 * wherever a group has a file inside one.
 */
#include "results/reference_folders.h"

#include "platform/file_reader.h"

#include <algorithm>
#include <sys/stat.h>

#include "platform/folder_path.h"
#include "results/selection.h"
#include "services/atomic_file.h"
#include "services/program_files.h"

namespace tf {

// Accepts LF and CRLF line ends and a last line without one. Empty lines are dropped and spaces
// kept, so "/a\r\n\r\n/b" gives "/a" and "/b".
std::vector<std::string> ParseReferenceList(std::string_view text) {
    std::vector<std::string> folders;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            folders.emplace_back(line);
    }
    return folders;
}

std::string ReferenceListText(const std::vector<std::string>& folders) {
    std::string text;
    for (const auto& folder : folders)
        text += folder + "\r\n";
    return text;
}

namespace {

// The file's modification time, or nothing when it is no readable regular file.
std::optional<struct timespec> ModifiedAt(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return st.st_mtim;
}

// Strictly later: equal times give false, which lets the program folder's copy stay first.
// Nanoseconds count only within the same second.
bool Later(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

}  // namespace

// If the newer copy cannot be read, the older one is used. A readable but empty file gives an
// empty list; nothing is returned only when no copy could be read.
std::optional<std::vector<std::string>> LoadReferenceList(const std::string& programFolder,
                                                          const std::string& dataFolder) {
    std::vector<std::string> candidates;
    for (const std::string& folder : {programFolder, dataFolder})
        if (!folder.empty())
            candidates.push_back(folder + kReferenceListFile);
    // The newest first; the program folder's copy wins a tie.
    std::vector<std::pair<std::string, struct timespec>> files;
    for (const auto& file : candidates)
        if (const auto at = ModifiedAt(file))
            files.emplace_back(file, *at);
    if (files.size() == 2 && Later(files[1].second, files[0].second))
        std::swap(files[0], files[1]);
    for (const auto& [file, at] : files) {
        std::string text;
        if (ReadWholeFileText(file, text))
            return ParseReferenceList(text);
    }
    return std::nullopt;
}

std::string SaveReferenceList(const std::string& programFolder, const std::string& dataFolder,
                              const std::vector<std::string>& folders) {
    return WriteProgramFile(programFolder, dataFolder, kReferenceListFile, ReferenceListText(folders));
}

// The entry is compared with its closing separator, so "/ref" covers "/ref/a/" but not
// "/reference/". Empty entries match nothing.
bool InReferenceFolder(const std::string& folder, const std::vector<std::string>& references) {
    return std::any_of(references.begin(), references.end(), [&](const std::string& entry) {
        return !entry.empty() && folder.starts_with(AddBackslash(entry));
    });
}

// In a group of three candidates with one in a reference folder, that one is unchecked and the
// other two are checked. If none or all lie in one, all three are unchecked. A stopped run keeps
// the states of the groups already done.
CompareOutcome CompareWithReferenceFolders(ResultTree& tree, const std::vector<std::string>& references,
                                           const std::function<bool(int64_t visited)>& progress) {
    TreeUpdateBlock block(tree);
    const uint64_t generation = tree.Generation();
    // A visited node that completes a hundred may stop the run before it is taken.
    int64_t visited = 0;
    // Groups and files share the counter, so a group of three files adds four. The generation is
    // compared after the callback because a tree changed meanwhile would make the group and child
    // indexes stale.
    const auto visit = [&] {
        ++visited;
        if (visited % 100 != 0 || !progress)
            return true;
        return progress(visited) && tree.Generation() == generation;
    };
    const std::vector<char> inReference =
        FolderSlotsWhere(tree, [&](const std::string& folder) { return InReferenceFolder(folder, references); });
    const auto matches = [&](const TreeNode& n) { return InFolderSlots(n, inReference); };
    // Two passes per group, since the matching file may come last. Only the first can stop the
    // run, so no group is left half set.
    for (int32_t g = 0; g < tree.GroupCount(); ++g) {
        if (!visit())
            return CompareOutcome::Stopped;
        bool anyMatch = false;
        const int32_t count = tree.ChildCount(g);
        for (int32_t f = 0; f < count; ++f) {
            if (!visit())
                return CompareOutcome::Stopped;
            // Only candidates count: another node in a reference folder neither makes a match nor
            // has its check state changed below.
            if (tree.IsCandidate({g, f}) && matches(*tree.Node({g, f})))
                anyMatch = true;
        }
        for (int32_t f = 0; f < count; ++f) {
            const NodeRef ref{g, f};
            if (!tree.IsCandidate(ref))
                continue;
            const bool keep = !anyMatch || matches(*tree.Node(ref));
            tree.SetCheckState(ref, keep ? kUnchecked : kChecked);
        }
    }
    return CompareOutcome::Done;
}

}  // namespace tf
