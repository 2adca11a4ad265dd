/*
 * Saves a result tree and its folder table as two files plus two settings values, and reads them
 * back. SaveResult finishes both temporary files before it touches the saved pair, then swaps in
 * the folder table, then the tree, and writes the settings last. LoadResult parses the folder
 * table and then the tree, and checks every record's folder index before it hands anything out.
 * The file names are appended straight to the export folder, so that string must already end in a
 * slash.
 */
#include "results/saved_result.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include "results/folder_data.h"
#include "platform/file_reader.h"
#include "services/atomic_file.h"
#include "services/reghelp.h"

namespace tf {
namespace {

// stat follows symbolic links, so a link whose target is gone counts as not existing.
bool Exists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

SaveOutcome SaveResult(const ResultTree& tree, const std::string& exportFolder, const std::string& counterText,
                       const NodeProgress& progress) {
    const std::string treeFile = exportFolder + kTreeDataFile;
    const std::string dirFile = exportFolder + kDirDataFile;
    const FolderTable noFolders;
    const FolderTable& folders = tree.Folders() ? *tree.Folders() : noFolders;
    const auto dirText = FolderTableText(folders);
    if (!dirText) {
        for (const auto& slot : folders.Slots())
            if (slot.Path.find_first_of("\r\n") != std::string::npos)
                return {SaveFailure::LineBreakInFolder, slot.Path};
    }

    AtomicFile dirTemp(dirFile);
    if (!dirTemp.Write(*dirText) || !dirTemp.Finish())
        return {SaveFailure::CannotWrite, dirFile};

    // Taken before the first byte is streamed; a different number after a progress call means the
    // tree was replaced.
    const uint64_t generation = tree.Generation();
    bool replaced = false;
    AtomicFile treeTemp(treeFile);
    const bool written = WriteTreeStream(
        tree, [&treeTemp](std::string_view bytes) { return treeTemp.Write(bytes); },
        [&](int32_t count) {
            // The progress serves the window's events, which may replace the tree under the writer.
            if (progress && !progress(count))
                return false;
            replaced = tree.Generation() != generation;
            return !replaced;
        });
    // Tested before the write result, since a replaced tree also stops the writer and would
    // otherwise be reported as CannotWrite.
    if (replaced)
        return {SaveFailure::TreeChanged, {}};
    if (!written || !treeTemp.Finish())
        return {SaveFailure::CannotWrite, treeFile};

    // The old folder table steps aside under a second name until the new tree is in place, so that
    // a failed rename can put the old pair back together. A link in its place stays a link.
    const std::string& dirTarget = dirTemp.Target();
    const std::string backup = dirTarget + ".old-" + std::to_string(::getpid());
    bool hadOld = false;
    if (Exists(dirTarget)) {
        if (::rename(dirTarget.c_str(), backup.c_str()) != 0)
            return {SaveFailure::CannotWrite, dirFile};
        hadOld = true;
    }
    // Undoes the folder table swap. Renaming the backup over the target also replaces a new table
    // that was already committed; with no old table, the new one is removed so that it does not
    // stay without its tree.
    const auto restoreOld = [&] {
        if (hadOld)
            ::rename(backup.c_str(), dirTarget.c_str());
        else
            ::unlink(dirTarget.c_str());
    };
    if (!dirTemp.Commit()) {
        restoreOld();
        return {SaveFailure::CannotWrite, dirFile};
    }
    // Until this rename the old tree is still in place, so putting the old folder table back is
    // enough to restore the pair.
    if (!treeTemp.Commit()) {
        restoreOld();
        return {SaveFailure::CannotWrite, treeFile};
    }
    if (hadOld)
        ::unlink(backup.c_str());

    RegSession settings(RegRoot::CurrentUser);
    settings.WriteString(ProgramKey, kLastResultValue, counterText);
    const int64_t nodes = tree.NodeCount();
    // The stored value has 32 bits: 3000000000 nodes are saved as 2147483647 instead of turning
    // into a wrong number in the cast.
    settings.WriteInteger(ProgramKey, kTotalCountValue, nodes > INT32_MAX ? INT32_MAX : static_cast<int32_t>(nodes));
    settings.Commit();
    return {};
}

std::optional<LoadedResult> LoadResult(const std::string& exportFolder, std::string& error,
                                       const NodeProgress& progress) {
    const std::string treeFile = exportFolder + kTreeDataFile;
    const std::string dirFile = exportFolder + kDirDataFile;
    std::string treeBytes, dirText;
    if (!ReadWholeFileText(treeFile, treeBytes)) {
        error = "The file " + treeFile + " cannot be read.";
        return std::nullopt;
    }
    // Without its own folder table the tree's records would point into whatever table is loaded.
    if (!ReadWholeFileText(dirFile, dirText)) {
        error = "The file " + dirFile + " cannot be read.";
        return std::nullopt;
    }
    auto folders = ParseFolderTableText(dirText, error);
    if (!folders)
        return std::nullopt;
    auto groups = ReadTreeStream(treeBytes, error, progress);
    if (!groups)
        return std::nullopt;
    // One index that the table cannot resolve rejects the whole result. The check has to come
    // before the moves below, which take the contents out of both locals.
    for (const auto& group : *groups) {
        for (const auto& child : group.Children) {
            if (!folders->FolderPath(child.Data.FolderIndex)) {
                error = "The saved tree does not belong to its folder list: the file " + child.Data.Name +
                        " points at folder " + std::to_string(child.Data.FolderIndex) + ", which the list does not hold.";
                return std::nullopt;
            }
        }
    }
    LoadedResult result;
    result.Groups = std::move(*groups);
    result.Folders = std::make_shared<const FolderTable>(std::move(*folders));
    result.CounterText = ReadRegString(RegRoot::CurrentUser, ProgramKey, kLastResultValue, "");
    return result;
}

int32_t SavedTotalCount() { return ReadRegInteger(RegRoot::CurrentUser, ProgramKey, kTotalCountValue, 0); }

bool SavedTreeExists(const std::string& exportFolder) { return Exists(exportFolder + kTreeDataFile); }

// A tree that is already gone counts as deleted: unlink then fails with ENOENT and the caller
// still gets true.
bool DeleteSavedTree(const std::string& exportFolder) {
    const std::string treeFile = exportFolder + kTreeDataFile;
    return ::unlink(treeFile.c_str()) == 0 || errno == ENOENT;
}

}  // namespace tf
