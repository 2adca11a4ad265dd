#include "results/saved_result.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "results/folder_data.h"
#include "platform/file_reader.h"
#include "services/atomic_file.h"
#include "services/reghelp.h"

namespace tf {
namespace {

// A file written beside its final name and only renamed into place once it is complete.
class TempFile {
public:
    explicit TempFile(const std::string& finalName) : name_(finalName + ".tmp-XXXXXX") {
        fd_ = ::mkstemp(name_.data());
    }
    ~TempFile() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!renamed_)
            ::unlink(name_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& Name() const { return name_; }
    bool Write(std::string_view bytes) {
        if (fd_ < 0)
            return false;
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            bytes.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }
    // Flushes to the disk and closes; the file is then ready to be renamed.
    bool Finish() {
        if (fd_ < 0)
            return false;
        bool ok = ::fsync(fd_) == 0;
        ok = ::close(fd_) == 0 && ok;
        fd_ = -1;
        return ok;
    }
    bool RenameTo(const std::string& target) {
        ::chmod(name_.c_str(), static_cast<mode_t>(NewFileMode(target)));
        renamed_ = ::rename(name_.c_str(), target.c_str()) == 0;
        return renamed_;
    }

private:
    std::string name_;
    int fd_ = -1;
    bool renamed_ = false;
};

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

    TempFile dirTemp(dirFile);
    if (!dirTemp.Write(*dirText) || !dirTemp.Finish())
        return {SaveFailure::CannotWrite, dirFile};

    const uint64_t generation = tree.Generation();
    bool replaced = false;
    TempFile treeTemp(treeFile);
    const bool written = WriteTreeStream(
        tree, [&treeTemp](std::string_view bytes) { return treeTemp.Write(bytes); },
        [&](int32_t count) {
            // The progress serves the window's events, which may replace the tree under the writer.
            if (progress && !progress(count))
                return false;
            replaced = tree.Generation() != generation;
            return !replaced;
        });
    if (replaced)
        return {SaveFailure::TreeChanged, {}};
    if (!written || !treeTemp.Finish())
        return {SaveFailure::CannotWrite, treeFile};

    // The old folder table steps aside under a second name until the new tree is in place, so that
    // a failed rename can put the old pair back together.
    const std::string backup = dirFile + ".old-" + std::to_string(::getpid());
    bool hadOld = false;
    if (Exists(dirFile)) {
        if (::rename(dirFile.c_str(), backup.c_str()) != 0)
            return {SaveFailure::CannotWrite, dirFile};
        hadOld = true;
    }
    const auto restoreOld = [&] {
        if (hadOld)
            ::rename(backup.c_str(), dirFile.c_str());
        else
            ::unlink(dirFile.c_str());
    };
    if (!dirTemp.RenameTo(dirFile)) {
        restoreOld();
        return {SaveFailure::CannotWrite, dirFile};
    }
    if (!treeTemp.RenameTo(treeFile)) {
        restoreOld();
        return {SaveFailure::CannotWrite, treeFile};
    }
    if (hadOld)
        ::unlink(backup.c_str());

    RegSession settings(RegRoot::CurrentUser);
    settings.WriteString(ProgramKey, kLastResultValue, counterText);
    const int64_t nodes = tree.NodeCount();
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

bool DeleteSavedTree(const std::string& exportFolder) {
    const std::string treeFile = exportFolder + kTreeDataFile;
    return ::unlink(treeFile.c_str()) == 0 || errno == ENOENT;
}

}  // namespace tf
