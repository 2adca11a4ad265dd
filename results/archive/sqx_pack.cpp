/*
 * Packs files into an SQX archive by way of a temporary folder, for the backup dialog and for
 * single export files. Both runs fill an option record, load the library, open a staging folder,
 * hand over a file list and let the library write there. A test may follow, and only then do the
 * files move to the final name. While the library works, it calls back into the one active run
 * object, which feeds the progress window and notices a stop. Originals are deleted last, a
 * backup's only if they still match their snapshots.
 */
#include "results/archive/sqx_pack.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDate>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/message_service.h"
#include "results/archive/sqx_binding.h"
#include "results/archive/sqx_options.h"
#include "results/archive/sqx_pack_texts.h"
#include "results/archive/sqx_texts.h"
#include "services/clock.h"
#include "services/dialog_texts.h"
#include "services/language.h"
#include "services/processlog.h"
#include "services/qkutils.h"
#include "services/steplog.h"

namespace tf {

namespace {

// Step-log entries carry this name and a number from 1 to 4 telling which catch block wrote them:
// 1 the backup, 2 a single file while deleting, 3 the deletion as a whole, 4 the export.
constexpr const char* kUnit = "SQX_func";

std::string Ids(int number) { return SqxPackTexts().Ids(number); }

// The result code of a file operation of the program's own, for the library's texts.
int32_t CodeOfErrno(int error) {
    // Errors without a case of their own end as kSqxCannotCreate, so a failed file operation never
    // turns into the success code.
    switch (error) {
    case ENOENT: return kSqxFileNotFound;
    case ENOTDIR: return kSqxPathNotFound;
    case EACCES:
    case EPERM: return kSqxAccessDenied;
    case ENOSPC:
    case EDQUOT: return kSqxDiskFull;
    case EROFS: return kSqxWriteProtected;
    default: return kSqxCannotCreate;
    }
}

// A bare name gives ".", since an empty folder would turn "folder/name" into a path from the root.
// So "a.sqx" gives "." and "/b/a.sqx" gives "/b".
std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::string BaseNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The settings both runs share after the speed: the kind of archive and the self-extracting block.
void SetRunOptions(SqxOptions& o, int32_t archiveKind, bool sfx) {
    // These fields are set after ClearSqxOptions, which would zero them again if it came later.
    // Without sfx, MakeSfx and SfxModule keep the zeros from there.
    o.ArchiveKind = archiveKind;
    o.Sfx1416 = 0;
    o.AlwaysOneEnd = 1;
    if (sfx) {
        o.MakeSfx = 1;
        o.SfxModule = 0;
    }
}

// Reads all names before returning, so callers may delete or rename entries while they walk the
// result. A folder that cannot be opened gives an empty list, the same as an empty folder.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

// A hidden folder beside the final archive in which the new archive is made and tested, so that
// the archive of the final name is replaced only by a complete, tested one, and never by part of one.
class StagingFolder {
public:
    explicit StagingFolder(const std::string& finalName) : final_(finalName) {
        // The folder lies next to the final archive because rename cannot move a file to another
        // file system. mkdtemp replaces the six X in place, so the string then holds the real
        // name.
        std::string pattern = FolderOf(finalName) + "/.tandriflex-pack-XXXXXX";
        if (::mkdtemp(pattern.data()))
            folder_ = pattern;
        else
            error_ = errno;
    }
    // Runs on success and failure alike. After a successful move the folder is already empty;
    // otherwise the unfinished files go first, as rmdir removes only an empty folder. Files in
    // subfolders are not reached.
    ~StagingFolder() {
        if (folder_.empty())
            return;
        for (const std::string& name : FilesIn(folder_))
            ::unlink((folder_ + "/" + name).c_str());
        ::rmdir(folder_.c_str());
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    // An empty folder_ is the only sign that mkdtemp failed. Check this before using ArchivePath,
    // which would otherwise point into the root folder.
    bool Made() const { return !folder_.empty(); }
    int Error() const { return error_; }
    // The result code of the last failure; without a staging folder the archive's own folder is missing.
    int32_t Code() const { return !Made() && error_ == ENOENT ? kSqxPathNotFound : CodeOfErrno(error_); }
    // Keeps the final base name, so that recovery files the library names after the archive also
    // fit once they are moved.
    std::string ArchivePath() const { return folder_ + "/" + BaseNameOf(final_); }

    // The old archive to extend, as a second name of the same file (the library writes a new
    // file and never changes the old one), or as a copy where links are not possible.
    bool TakeExisting() {
        // A link costs no copying, however large the archive is. It fails on file systems without
        // hard links, and then the copy below takes over.
        if (::link(final_.c_str(), ArchivePath().c_str()) == 0)
            return true;
        std::error_code ec;
        std::filesystem::copy_file(final_, ArchivePath(), ec);
        // Stored so that Code can turn a failed copy into a result code, just as it does for
        // errno.
        error_ = ec.value();
        return !ec;
    }

    // The tested archive and its recovery files under their final names; the old archive's
    // recovery files go, as they describe the old archive.
    bool MoveIntoPlace() {
        // Works in a fixed order: old recovery files go, new ones come in, and the archive itself
        // is renamed last. If moving a recovery file fails, the final name still refers to the old
        // archive. Call it only after the library has finished with the staged files.
        const std::string base = BaseNameOf(final_);
        const std::string target = FolderOf(final_);
        for (const std::string& name : FilesIn(target))
            if (SqxIsRecoveryFileOf(base, name))
                ::unlink((target + "/" + name).c_str());
        // The archive is skipped here because its own rename below is the step that completes the
        // exchange.
        for (const std::string& name : FilesIn(folder_))
            if (name != base && ::rename((folder_ + "/" + name).c_str(), (target + "/" + name).c_str()) != 0) {
                error_ = errno;
                return false;
            }
        // rename replaces an existing file in one step, so the final name refers to either the old
        // archive or the new one.
        if (::rename(ArchivePath().c_str(), final_.c_str()) != 0) {
            error_ = errno;
            return false;
        }
        return true;
    }

private:
    std::string final_;
    std::string folder_;
    int error_ = 0;
};

// One packing run: the callback reaches it while the library works.
class SqxRun {
public:
    // Makes itself the active run and remembers the one before. An object must therefore exist
    // before the library is called with Callback, and objects must end in the reverse order of
    // their creation.
    SqxRun(PackHost& host, bool noProgress, std::string passwordArchive, std::string passwordTree)
        : host_(host), noProgress_(noProgress), passwordArchive_(std::move(passwordArchive)),
          passwordTree_(std::move(passwordTree)) {
        previous_ = active_;
        active_ = this;
    }
    ~SqxRun() { active_ = previous_; }
    SqxRun(const SqxRun&) = delete;
    SqxRun& operator=(const SqxRun&) = delete;

    // The library takes a plain function without an object, so the run is found through active_.
    // With no active run or no record the answer is 0.
    static int32_t Callback(int32_t param, SqxCallbackInfo* info) {
        (void)param;
        return active_ && info ? active_->Handle(*info) : 0;
    }

    // Tells a stop by the user from a real failure after the library has returned an error.
    bool Stopped() const { return sqxAbort_ || host_.AbortFlag(); }

private:
    int32_t Handle(SqxCallbackInfo& info) {
        // Once a stop is known, every further callback answers 0 without handling window events or
        // touching the gauges.
        if (sqxAbort_ || host_.AbortFlag())
            return 0;
        host_.ProcessMessages();
        // The abort flag may have been raised by the events just processed. Keeping it in
        // sqxAbort_ makes the stop last for this run even if the host resets its flag. This
        // callback is still answered by its kind; the next one returns 0.
        if (host_.AbortFlag())
            sqxAbort_ = true;
        switch (info.Kind) {
        case kSqxKindProgress: ShowFileProgress(info); return 1;
        case kSqxKindPassword: SupplyPassword(info); return 1;
        case kSqxKindFileDone: FileDone(); return 1;
        default: return 1;
        }
    }

    void ShowFileProgress(const SqxCallbackInfo& info) {
        if (noProgress_)
            return;
        // Packing and testing differ only in the text before the file name. Any other action gives
        // 0 and leaves the window as it is.
        const int ids = info.Action == kSqxActionPack ? 38 : info.Action == kSqxActionTest ? 39 : 0;
        if (ids == 0)
            return;
        host_.Progress().SetFileGauge(info.Value);
        // strnlen stops at the end of the fixed field, so a name that fills it without a NUL is
        // not read past its end.
        host_.Progress().SetState(Ids(ids) + std::string(info.FileName, strnlen(info.FileName, sizeof(info.FileName))));
    }

    void FileDone() {
        // The total gauge advances even with noProgress_; only the gauge of the single file is
        // suppressed.
        host_.Progress().StepTotalGauge();
        if (!noProgress_)
            host_.Progress().SetFileGauge(100);
    }

    void SupplyPassword(SqxCallbackInfo& info) {
        // Value 1 asks for the tree password, any other value for the archive password.
        // CopySqxText takes the size from the field itself and empties it if the text does not
        // fit.
        CopySqxText(info.Password, info.Value == 1 ? passwordTree_ : passwordArchive_);
    }

    // Shared by all runs, as the static callback has no other way to reach its object.
    static inline SqxRun* active_ = nullptr;
    SqxRun* previous_ = nullptr;
    PackHost& host_;
    bool noProgress_;
    std::string passwordArchive_;
    std::string passwordTree_;
    bool sqxAbort_ = false;
};

// The library's result in the process log and in an error box.
void Report(PackHost& host, int32_t code) {
    WriteProcessLog(GetSqxErrorText(code, ActiveLanguage()));
    ShowSqxError(code, ActiveLanguage(), host.Messages());
}

void ShowError(PackHost& host, const std::string& text) {
    MessageDlg(host.Messages(), text, MsgKind::Error, ButtonSet(MsgButton::Cancel));
}

// The list handed to the library, released whatever ends the run.
class FileListGuard {
public:
    // The library passed in must outlive the guard, because the destructor calls it again. Declare
    // the guard after the LoadedSqxLibrary, so that the list is released before the library object
    // goes.
    explicit FileListGuard(const SqxLibrary& library) : library_(library) { SqxLibInitFileList(library_, list_); }
    ~FileListGuard() { SqxLibDoneFileList(library_, list_); }
    FileListGuard(const FileListGuard&) = delete;
    FileListGuard& operator=(const FileListGuard&) = delete;
    SqxFileList& List() { return list_; }

private:
    const SqxLibrary& library_;
    SqxFileList list_{};
};

// Adds the files that still exist; a file the library does not take ends the run with its code
// and name. Gives the files added, or nothing when the run ends.
std::optional<std::vector<std::string>> AddToList(PackHost& host, const SqxLibrary& library, SqxFileList& list,
                                                  const std::vector<std::string>& files) {
    std::vector<std::string> added;
    for (const std::string& file : files) {
        struct stat sb {};
        // lstat looks at the entry itself, so a symbolic link whose target is gone still counts as
        // existing. A missing file is only logged and does not end the run.
        if (::lstat(file.c_str(), &sb) != 0) {
            WriteProcessLog(Ids(219) + file);
            continue;
        }
        const int32_t code = SqxLibAddFileList(library, file, list);
        if (code != kSqxOk) {
            const std::string text = GetSqxErrorText(code, ActiveLanguage());
            WriteProcessLog(text + " " + file);
            ShowError(host, text + "\r\n\r\n" + Ids(215) + "\r\n" + file);
            // An empty optional means the run must end, unlike an empty vector, which means that
            // no file was added. The user has already seen the error box, so callers return
            // without another message.
            return std::nullopt;
        }
        // Only files the library accepted are recorded, so a skipped file never reaches the
        // deletion step.
        added.push_back(file);
    }
    return added;
}

bool PutInPlace(PackHost& host, StagingFolder& staging, const std::string& archive) {
    if (staging.MoveIntoPlace())
        return true;
    ShowError(host, Ids(218) + "\r\n" + archive + "\r\n" + GetSqxErrorText(staging.Code(), ActiveLanguage()));
    return false;
}

// Two spellings of one path, a link and its target, or two hard links match through device and
// inode. If either file cannot be read by stat, only equal text counts, so an archive that does
// not exist yet matches nothing under another name.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return a == b || (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
                      sa.st_ino == sb.st_ino);
}

}  // namespace

std::optional<FileSnapshot> TakeFileSnapshot(const std::string& path) {
    struct stat sb {};
    // Only regular files get a snapshot. Since a file without one is never deleted, folders and
    // symbolic links stay where they are.
    if (::lstat(path.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode))
        return std::nullopt;
    FileSnapshot s;
    s.Device = sb.st_dev;
    s.Inode = sb.st_ino;
    s.Size = sb.st_size;
    // Seconds and nanoseconds become one number, so 2 s and 5 ns give 2000000005. The cast comes
    // before the multiplication to keep it in 64 bits.
    s.ModifiedNs = static_cast<int64_t>(sb.st_mtim.tv_sec) * 1'000'000'000 + sb.st_mtim.tv_nsec;
    return s;
}

// Checks that need no library come first, then loading, staging, packing, the test, the move and
// the deletion. Up to the move nothing under the final name is changed, so each early return
// leaves an existing archive as it was.
BackupOutcome PackAsSqx(BackupHost& host, const BackupOptions& options, const std::vector<PackFile>& files,
                        ExistingArchive existing) {
    // End starts as Failed, so the early returns need not set it. It becomes Done only after the
    // archive is in its place.
    BackupOutcome outcome;
    PackProgress& progress = host.Progress();
    try {
        const int level = SpeedLevelOf(options.SpeedText);
        progress.SetState(Ids(37));
        progress.SetFileGauge(0);
        progress.SetTotalGauge(0, static_cast<int>(files.size()));
        outcome.ArchiveName = FinalArchiveName(options.ArchiveName, options.Sfx);
        const std::string& archive = outcome.ArchiveName;

        bool test = options.Test;
        bool deleteOriginals = options.Move;
        // Deleting without a test needs a decision. With Move on and Test off, Yes turns the test
        // on and keeps the deletion; any other answer packs untested and keeps the originals.
        if (options.Move && !options.Test) {
            const std::string question = Ids(201) + "\r\n" + Ids(202) + "\r\n" + Ids(203) + "\r\n" + Ids(204);
            if (MessageDlg(host.Messages(), question, MsgKind::Warning, MsgButton::Yes | MsgButton::No) == mrYes) {
                test = true;
                outcome.TestTurnedOn = true;
            } else {
                // Originals go only once the archive passed its test.
                deleteOriginals = false;
            }
        }

        SqxOptions sqxOptions;
        // Must come before every other setting, as it zeroes the whole record.
        ClearSqxOptions(sqxOptions);
        if (options.Sfx)
            SetSfxOptions(sqxOptions, ActiveLanguage(), LocalNow().date());
        // External has an effect only together with Recovery; without Recovery both fields stay
        // zero.
        if (options.Recovery) {
            sqxOptions.RecoveryData = 5;
            sqxOptions.RecoveryExternal = options.External ? 1 : 0;
        }
        SetSpeedOptions(sqxOptions, level);
        SetRunOptions(sqxOptions, 0, options.Sfx);
        // A password too long for its field ends the run before the library is loaded or a folder
        // is made, rather than encrypting with a shortened one.
        if (!CopySqxText(sqxOptions.ArchivePassword, options.PasswordArchive) ||
            !CopySqxText(sqxOptions.TreePassword, options.PasswordTree)) {
            ShowError(host, Ids(217));
            return outcome;
        }
        // Looks for the archive among the files to pack, under any name or link, before anything
        // is written.
        for (const PackFile& file : files)
            if (SameFile(file.Path, archive)) {
                Report(host, kSqxArchiveIntoItself);
                outcome.Code = kSqxArchiveIntoItself;
                return outcome;
            }

        LoadedSqxLibrary library(host.SqxLibraryPath());
        if (!library.Loaded()) {
            ShowError(host, Ids(200));
            return outcome;
        }
        StagingFolder staging(archive);
        const bool exists = ::access(archive.c_str(), F_OK) == 0;
        // With Replace the staging folder stays empty and the library starts a new archive. With
        // Extend an existing archive is first brought in, so the files are added to it; if none
        // exists, a new one is made as well.
        if (!staging.Made() || (exists && existing == ExistingArchive::Extend && !staging.TakeExisting())) {
            outcome.Code = staging.Code();
            Report(host, outcome.Code);
            return outcome;
        }

        // Created after the library and the staging folder and destroyed before them, so both are
        // still there for as long as callbacks can arrive.
        SqxRun run(host, options.NoProgress, options.PasswordArchive, options.PasswordTree);
        FileListGuard list(library.Get());
        std::vector<std::string> paths;
        for (const PackFile& file : files)
            paths.push_back(file.Path);
        const auto added = AddToList(host, library.Get(), list.List(), paths);
        if (!added)
            return outcome;

        progress.SetState(Ids(38));
        int32_t result = SqxLibAddFiles(library.Get(), staging.ArchivePath(), list.List(), sqxOptions,
                                        &SqxRun::Callback, 0);
        if (result != kSqxOk) {
            Report(host, result);
        } else if (test) {
            progress.SetState(Ids(39));
            // The total gauge starts again at 0, since the test reports each finished file through
            // the same callback as packing did.
            progress.SetTotalGauge(0, static_cast<int>(files.size()));
            result = SqxLibTestFiles(library.Get(), staging.ArchivePath(), &SqxRun::Callback, 0);
            if (result != kSqxOk)
                Report(host, result);
        }
        outcome.Code = result;
        if (result != kSqxOk) {
            // The library's own abort code or a stop noticed by the run counts as Stopped; every
            // other error is Failed.
            outcome.End = result == kSqxUserAbort || run.Stopped() ? PackEnd::Stopped : PackEnd::Failed;
            return outcome;
        }
        if (!PutInPlace(host, staging, archive))
            return outcome;
        // Lists the files added by this run, not what an extended archive already held.
        outcome.Packed = *added;
        outcome.End = PackEnd::Done;

        // Reached only when the user declined the test, so this explains why the originals are
        // still there.
        if (options.Move && !deleteOriginals) {
            WriteProcessLog(Ids(216));
            MessageDlg(host.Messages(), Ids(216), MsgKind::Information, ButtonSet(MsgButton::Ok));
        }
        if (deleteOriginals) {
            std::vector<PackFile> packed;
            // Files skipped because they had vanished are left out, so they are not reported as
            // kept.
            for (const PackFile& file : files)
                if (std::find(added->begin(), added->end(), file.Path) != added->end())
                    packed.push_back(file);
            DeleteOutcome deleted = DeletePackedOriginals(host, packed);
            outcome.Deleted = std::move(deleted.Deleted);
            outcome.Kept = std::move(deleted.Kept);
            if (deleted.End == PackEnd::Stopped)
                outcome.End = PackEnd::Stopped;
        }
    } catch (...) {
        WriteStepLog(kUnit, 1, "Error: Unexpected End");
        outcome.End = PackEnd::Failed;
        outcome.Deleted.clear();
        ShowError(host, Ids(53));
        return outcome;
    }
    // A stop during the deletion turns End into Stopped and so also cancels the power-off.
    // Originals kept because they changed do not: End stays Done.
    if (outcome.End == PackEnd::Done && options.Shutdown && ShutdownWindows(EwxShutdown, host.Power()))
        host.CloseProgram();
    return outcome;
}

// Compares each file with its snapshot right before removing it. Files not reached because of a
// stop appear in neither Deleted nor Kept.
DeleteOutcome DeletePackedOriginals(PackHost& host, const std::vector<PackFile>& files) {
    DeleteOutcome outcome;
    PackProgress& progress = host.Progress();
    try {
        bool allDeleted = true;
        progress.SetTotalGauge(0, static_cast<int>(files.size()));
        progress.ShowProgress();
        progress.SetState(Ids(205));
        for (const PackFile& file : files) {
            progress.StepTotalGauge();
            host.ProcessMessages();
            if (host.AbortFlag()) {
                outcome.End = PackEnd::Stopped;
                return outcome;
            }
            try {
                const auto now = TakeFileSnapshot(file.Path);
                // Without a snapshot, or when the file is gone or differs in device, inode, size
                // or time, it is kept. A file of 100 bytes when chosen and 120 now holds data the
                // archive may lack.
                if (!file.Snapshot || !now || !(*now == *file.Snapshot)) {
                    allDeleted = false;
                    outcome.Kept.push_back(file.Path);
                    WriteProcessLog(Ids(206) + file.Path + Ids(214));
                } else if (::unlink(file.Path.c_str()) == 0) {
                    outcome.Deleted.push_back(file.Path);
                    WriteProcessLog(Ids(208) + file.Path + Ids(209));
                } else {
                    allDeleted = false;
                    outcome.Kept.push_back(file.Path);
                    WriteProcessLog(Ids(206) + file.Path + Ids(207));
                }
            } catch (...) {
                // An exception on one file is logged, and the loop goes on with the next one.
                WriteStepLog(kUnit, 2, "Error: Unexpected End");
            }
        }
        if (!allDeleted)
            MessageDlg(host.Messages(), Ids(211) + "\r\n" + Ids(212) + "\r\nTandriflex.log.", MsgKind::Warning,
                       ButtonSet(MsgButton::Ok));
        progress.HideProgress();
    } catch (...) {
        WriteStepLog(kUnit, 3, "Error: Unexpected End");
        progress.HideProgress();
        ShowError(host, Ids(213));
        outcome.End = PackEnd::Failed;
    }
    return outcome;
}

// Works like the backup but with one file, no passwords, no questions and a test that cannot be
// turned off. The export file is deleted only after the archive has reached its final name.
std::optional<std::string> PackExportFile(PackHost& host, const std::string& fileName, const ExportPackOptions& options) {
    PackProgress& progress = host.Progress();
    try {
        progress.SetState(Ids(37));
        progress.SetFileGauge(0);
        progress.SetTotalGauge(0, 1);
        const std::string archive = FinalArchiveName(fileName, options.Sfx);

        LoadedSqxLibrary library(host.SqxLibraryPath());
        if (!library.Loaded()) {
            ShowError(host, Ids(200));
            return std::nullopt;
        }
        progress.ShowProgress();
        // Closes the progress window on every way out from here, whether by return or by
        // exception.
        struct Hide {
            PackProgress& P;
            ~Hide() { P.HideProgress(); }
        } hide{progress};

        SqxOptions sqxOptions;
        ClearSqxOptions(sqxOptions);
        if (options.Sfx)
            SetSfxOptions(sqxOptions, ActiveLanguage(), LocalNow().date());
        SetExportSpeedOptions(sqxOptions);
        SetRunOptions(sqxOptions, 1, options.Sfx);
        StagingFolder staging(archive);
        if (!staging.Made()) {
            Report(host, staging.Code());
            return std::nullopt;
        }
        SqxRun run(host, options.NoProgress, {}, {});
        FileListGuard list(library.Get());
        if (!AddToList(host, library.Get(), list.List(), {fileName}))
            return std::nullopt;
        progress.SetState(Ids(38));
        int32_t result = SqxLibAddFiles(library.Get(), staging.ArchivePath(), list.List(), sqxOptions,
                                        &SqxRun::Callback, 0);
        if (result == kSqxOk) {
            progress.SetState(Ids(39));
            progress.SetTotalGauge(0, 1);
            // The test's code replaces the packing code, so the single check below covers both
            // steps.
            result = SqxLibTestFiles(library.Get(), staging.ArchivePath(), &SqxRun::Callback, 0);
        }
        if (result != kSqxOk) {
            Report(host, result);
            return std::nullopt;
        }
        if (!PutInPlace(host, staging, archive))
            return std::nullopt;
        ::unlink(fileName.c_str());
        return archive;
    } catch (...) {
        WriteStepLog(kUnit, 4, "Error: Unexpected End");
        progress.HideProgress();
        return std::nullopt;
    }
}

}  // namespace tf
