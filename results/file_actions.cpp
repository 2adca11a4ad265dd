/*
 * Runs a step over the marked files of a result tree and builds the report of the run.
 * CollectMarkedFiles takes the list first and RunOverFiles walks it, calling a step such as
 * TrashFile or DeleteFile for each file still due. Window events can run between two files, so the
 * loop checks the tree again and these two steps compare the disk with the search's record.
 */
#include "results/file_actions.h"

#include <cerrno>

#include "platform/trash.h"

namespace tf {

std::vector<MarkedFile> CollectMarkedFiles(const ResultTree& tree) {
    std::vector<MarkedFile> files;
    for (NodeRef ref = tree.First(); ref.Valid(); ref = tree.Next(ref))
        if (tree.IsMarked(ref))
            files.push_back(MarkedFile{ref, tree.FullPath(ref), tree.Node(ref)->Data, tree.Generation()});
    return files;
}

ActionReport RunOverFiles(ResultTree& tree, const std::vector<MarkedFile>& files, ActionProgress& progress,
                          const FileStep& step) {
    ActionReport report;
    TreeUpdateBlock block(tree);
    for (size_t i = 0; i < files.size(); ++i) {
        const MarkedFile& file = files[i];
        if (!progress.Continue()) {
            report.End = RunEnd::Stopped;
            break;
        }
        // Events ran: a new search or a loaded result may stand in the tree now.
        if (tree.Generation() != file.Generation) {
            report.End = RunEnd::TreeReplaced;
            break;
        }
        // Comes after the generation check, because the ref belongs to the tree it was taken from.
        // A file passed over here is neither counted nor listed as a failure, but still moves the
        // progress.
        if (!tree.IsMarked(file.Ref) || tree.FullPath(file.Ref) != file.Path) {
            progress.Advanced(i + 1, files.size());
            continue;
        }
        FileResult result;
        try {
            result = step(file);
        } catch (...) {
            // The file that threw is listed; the files after it are neither tried nor listed.
            report.Failures.push_back(FailedFile{file.Path, FileFailure::Failed, 0, {}});
            report.End = RunEnd::Failed;
            break;
        }
        if (result.Handled()) {
            ++report.Handled;
            report.HandledBytes += file.Record.Size;
            progress.Handled(file);
        } else if (result.Result == FileResult::Outcome::Failed) {
            report.Failures.push_back(FailedFile{file.Path, result.Failure, result.Error, result.Detail});
        }
        progress.Advanced(i + 1, files.size());
    }
    return report;
}

FileFailure CompareWithSearch(const FileStat& now, const Datei& record) {
    if (now.Type != FileType::Regular)
        return FileFailure::NotRegular;
    const FileStamp& was = record.Stamp;
    // Identity is judged before size: 100 bytes in the record against 120 on disk give Replaced
    // when the inode differs, Changed when it is the same. Without a known stamp only type and
    // size count.
    if (was.Known && (now.Device != was.Device || now.Inode != was.Inode))
        return FileFailure::Replaced;
    if (now.Size != record.Size)
        return FileFailure::Changed;
    if (was.Known && (now.MTimeSec != was.MTimeSec || now.MTimeNsec != was.MTimeNsec))
        return FileFailure::Changed;
    return FileFailure::None;
}

FileFailure CheckStillSearched(FileLayer& files, const MarkedFile& file) {
    FileStat now;
    const int error = files.LinkStat(file.Path, now);
    // ENOTDIR means that a part of the path is no longer a folder, so the file is gone as well.
    if (error == ENOENT || error == ENOTDIR)
        return FileFailure::Missing;
    if (error != 0)
        return FileFailure::NoAccess;
    return CompareWithSearch(now, file.Record);
}

FileResult TrashFile(FileLayer& files, Trash& trash, const MarkedFile& file) {
    if (const FileFailure failure = CheckStillSearched(files, file); failure != FileFailure::None)
        return FileResult::Fail(failure);
    std::string error;
    if (!trash.MoveToTrash(file.Path, error))
        return FileResult::Fail(FileFailure::TrashRefused, 0, error);
    return FileResult::Done();
}

FileResult DeleteFile(FileLayer& files, const MarkedFile& file) {
    if (const FileFailure failure = CheckStillSearched(files, file); failure != FileFailure::None)
        return FileResult::Fail(failure);
    // The file can vanish between the check and this call; ENOENT then counts as Missing, not as a
    // refusal.
    if (const int error = files.Unlink(file.Path); error != 0)
        return error == ENOENT ? FileResult::Fail(FileFailure::Missing) : FileResult::Fail(FileFailure::NotDeleted, error);
    return FileResult::Done();
}

}  // namespace tf
