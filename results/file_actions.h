#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/search/records.h"
#include "platform/file_layer.h"
#include "results/result_tree.h"

namespace tf {

class Trash;

// Why a file action left a file as it was (or, for the wipe, where it left it).
enum class FileFailure {
    None,
    Missing,         // gone since the search
    NotRegular,      // a symbolic link, a folder or another special file stands under its name
    Changed,         // its size or its last write differs from the search
    Replaced,        // another file stands under its name
    HardLinks,       // wipe: its data has another name too, which the wipe would destroy
    NoAccess,        // cannot be opened for writing
    TrashRefused,    // the trash did not take it; it was not deleted instead
    NotDeleted,      // the system refused to delete it
    NotRenamed,      // the rename or move failed; the file keeps its name
    WipeIncomplete,  // wipe: writing a pass failed; the file is left under the temporary name Detail
    TempNotDeleted,  // wipe: overwritten, but the temporary file Detail could not be deleted
    TargetExists,    // rename: a file of the new name exists and is never replaced
    NoFreeName,      // move: every name the prefix and counter give exists
    BadNewName,      // rename: the new name is no file name
    Failed,          // anything else
};

// A checked file as the action found it when it started.
struct MarkedFile {
    NodeRef Ref;
    std::string Path;  // folder plus name, bytes as found on disk
    Datei Record;
    uint64_t Generation = 0;  // of the tree it was taken from
};

// The checked files (marked nodes) in tree order.
std::vector<MarkedFile> CollectMarkedFiles(const ResultTree& tree);

// What one step did with one file.
struct FileResult {
    enum class Outcome { Handled, Skipped, Failed };
    Outcome Result = Outcome::Handled;
    FileFailure Failure = FileFailure::None;
    int Error = 0;           // the system's errno, when it gave one
    std::string Detail;      // the temporary name a wipe left, the reason the trash gave
    std::string Target;      // where a move or rename put the file

    static FileResult Done() { return {}; }
    static FileResult Skip() { return {Outcome::Skipped, FileFailure::None, 0, {}, {}}; }
    static FileResult Fail(FileFailure failure, int error = 0, std::string detail = {}) {
        return {Outcome::Failed, failure, error, std::move(detail), {}};
    }
    bool Handled() const { return Result == Outcome::Handled; }
};

struct FailedFile {
    std::string Path;
    FileFailure Failure = FileFailure::None;
    int Error = 0;
    std::string Detail;
};

// How a run ended: every file dealt with; stopped by the user or because the result list was
// replaced under it; or failed with an unexpected error.
enum class RunEnd { Done, Stopped, TreeReplaced, Failed };

struct ActionReport {
    RunEnd End = RunEnd::Done;
    int32_t Handled = 0;       // files really trashed, deleted, wiped, moved or renamed
    int64_t HandledBytes = 0;  // their sizes as the search found them
    std::vector<FailedFile> Failures;
};

// What a run tells the window it runs in.
class ActionProgress {
public:
    virtual ~ActionProgress() = default;
    // Before each file: lets the window's events run; false once the user asked to stop.
    virtual bool Continue() = 0;
    // After each file, handled or not.
    virtual void Advanced(size_t done, size_t total) = 0;
    // The file was really handled: its node is to be disabled.
    virtual void Handled(const MarkedFile& file) = 0;
};

using FileStep = std::function<FileResult(const MarkedFile&)>;

// Runs Step over Files one by one, inside one update block of the tree. A file whose node is no
// longer marked when its turn comes (unchecked meanwhile, or handled under another node) is passed
// over; a tree replaced since the files were taken ends the run. Only handled files are counted and
// told to Progress.
ActionReport RunOverFiles(ResultTree& tree, const std::vector<MarkedFile>& files, ActionProgress& progress,
                          const FileStep& step);

// Whether the file under File.Path is still the one the search found: a regular file (no symbolic
// link) of the record's size, and, where the record knows it, the same device, inode and last write.
// Failure None when it is.
FileFailure CompareWithSearch(const FileStat& now, const Datei& record);
FileFailure CheckStillSearched(FileLayer& files, const MarkedFile& file);

// The single steps. None of them replaces or deletes anything it was not asked to.
FileResult TrashFile(FileLayer& files, Trash& trash, const MarkedFile& file);
FileResult DeleteFile(FileLayer& files, const MarkedFile& file);

}  // namespace tf
