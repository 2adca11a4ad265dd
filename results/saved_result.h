#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "results/result_tree.h"
#include "results/tree_stream.h"

namespace tf {

// A saved result: the tree in ExportFolder + "Treedata.dat", the folder table its records point
// into in ExportFolder + "Dirdata.dat", and the settings values "LastResult" (the result line above
// the tree) and "TotalCount" (all nodes of the tree). Only the set belongs together.
inline constexpr const char* kTreeDataFile = "Treedata.dat";
inline constexpr const char* kDirDataFile = "Dirdata.dat";
inline constexpr const char* kLastResultValue = "LastResult";
inline constexpr const char* kTotalCountValue = "TotalCount";

enum class SaveFailure {
    None,
    LineBreakInFolder,  // Detail: the folder
    CannotWrite,        // Detail: the file
    TreeChanged,        // the tree was replaced while it was being written
};

struct SaveOutcome {
    SaveFailure Failure = SaveFailure::None;
    std::string Detail;
    bool Ok() const { return Failure == SaveFailure::None; }
};

// Writes both files under temporary names and renames them into place, then the two values.
// On any failure the saved result that was there stays whole and nothing is half written.
SaveOutcome SaveResult(const ResultTree& tree, const std::string& exportFolder, const std::string& counterText,
                       const NodeProgress& progress = {});

struct LoadedResult {
    std::vector<TreeGroup> Groups;
    std::shared_ptr<const FolderTable> Folders;
    std::string CounterText;
};

// Reads and checks both files whole, and that every file of the tree points at a folder of the
// table. Nothing, with the reason in Error, when either is missing, damaged or does not belong to
// the other. Reads nothing else and changes nothing.
std::optional<LoadedResult> LoadResult(const std::string& exportFolder, std::string& error,
                                       const NodeProgress& progress = {});

// "TotalCount" as stored, 0 when missing.
int32_t SavedTotalCount();
bool SavedTreeExists(const std::string& exportFolder);
// Deletes "Treedata.dat" only; the folder table and the values stay. False when it could not be deleted.
bool DeleteSavedTree(const std::string& exportFolder);

}  // namespace tf
