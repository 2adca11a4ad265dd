#pragma once
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sqx/sqx_records.h"

namespace tf {

class MessageService;
class PowerOff;

// The packing progress window as the runs fill it.
class PackProgress {
public:
    virtual ~PackProgress() = default;
    virtual void ShowProgress() = 0;
    virtual void HideProgress() = 0;
    // Lbl_state, repainted at once.
    virtual void SetState(const std::string& text) = 0;
    // gauge_step1: the current file, 0 to 100.
    virtual void SetFileGauge(int percent) = 0;
    // gauge_total: the files.
    virtual void SetTotalGauge(int position, int maximum) = 0;
    virtual void StepTotalGauge() = 0;
};

// What a packing run needs of the program.
class PackHost {
public:
    virtual ~PackHost() = default;
    virtual PackProgress& Progress() = 0;
    virtual MessageService& Messages() = 0;
    // Lets pending window events run, so that Esc can raise the abort flag.
    virtual void ProcessMessages() = 0;
    virtual std::atomic<bool>& AbortFlag() = 0;
    // The archiver library to load; empty for libsqx.so beside the program.
    virtual std::string SqxLibraryPath() = 0;
};

// The backup also powers the computer off when asked.
class BackupHost : public PackHost {
public:
    virtual PowerOff& Power() = 0;
    // Ends the program after the system accepted to power off.
    virtual void CloseProgram() = 0;
};

// A file as it was when it was chosen for the archive; a file that differs later was changed
// after packing and is not deleted.
struct FileSnapshot {
    dev_t Device = 0;
    ino_t Inode = 0;
    int64_t Size = 0;
    int64_t ModifiedNs = 0;
    bool operator==(const FileSnapshot&) const = default;
};
// Nothing for a path that is no regular file (symbolic links are not followed).
std::optional<FileSnapshot> TakeFileSnapshot(const std::string& path);

struct PackFile {
    std::string Path;
    std::optional<FileSnapshot> Snapshot;
};

// The archive dialog's controls as a backup reads them.
struct BackupOptions {
    std::string ArchiveName;  // editzipfile
    std::string SpeedText;    // cb_speed
    bool Move = false;        // chk_move
    bool Test = true;         // chk_sqx_crc32
    bool Sfx = true;          // chk_sfx
    bool Recovery = true;     // chk_recovery
    bool External = true;     // chk_extern
    std::string PasswordArchive;
    std::string PasswordTree;
    bool NoProgress = true;   // chk_noprogr
    bool Shutdown = false;    // checkshutdown
};

// What to do with an archive of the final name that exists: it is replaced or extended only once
// the new archive is complete and tested.
enum class ExistingArchive { Replace, Extend };

enum class PackEnd { Done, Stopped, Failed };

struct BackupOutcome {
    PackEnd End = PackEnd::Failed;
    std::string ArchiveName;     // the final name, for the dialog's name box
    bool TestTurnedOn = false;   // the user answered Yes to the question about the test
    int32_t Code = kSqxOk;       // the library's last result
    std::vector<std::string> Packed;   // the files in the archive
    std::vector<std::string> Deleted;  // the originals deleted after the test
    std::vector<std::string> Kept;     // originals kept: changed, or not deletable
};

// Packs Files into the archive of Options (an existing one as Existing says), tests it, deletes
// the originals when asked and the test passed, and powers off when asked and all went well.
BackupOutcome PackAsSqx(BackupHost& host, const BackupOptions& options, const std::vector<PackFile>& files,
                        ExistingArchive existing);

struct DeleteOutcome {
    PackEnd End = PackEnd::Done;
    std::vector<std::string> Deleted;
    std::vector<std::string> Kept;
};
// Deletes each file that is still as its snapshot says; one process-log line per file, a warning
// box when not all could go.
DeleteOutcome DeletePackedOriginals(PackHost& host, const std::vector<PackFile>& files);

struct ExportPackOptions {
    bool Sfx = false;         // the preference chk_ZIPtoSFX
    bool NoProgress = true;   // the archive dialog's chk_noprogr
};
// Packs one export file into an archive beside it (".sqx", or ".exe" when self-extracting),
// replacing an archive of that name only when the new one passed its test, and then deletes the
// export file. Gives the archive's name, or nothing when it was not made.
std::optional<std::string> PackExportFile(PackHost& host, const std::string& fileName, const ExportPackOptions& options);

}  // namespace tf
