#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/types.h>
#include <time.h>

#include "app/search/masks.h"
#include "platform/found_file.h"

namespace tf {

// Whether an attribute matters: Exclude keeps files with the attribute out of the walk.
enum class AttrFilter { Ignore, Exclude };

struct WalkerOptions {
    std::string Folder;  // the search folder, with trailing '/'
    bool Recurse = true;
    // Hidden: the name starts with "."; read-only: the owner may not write;
    // archive, compressed and system are never set on this platform.
    AttrFilter Archive = AttrFilter::Ignore;
    AttrFilter Compressed = AttrFilter::Ignore;
    AttrFilter Hidden = AttrFilter::Ignore;
    AttrFilter ReadOnly = AttrFilter::Ignore;
    AttrFilter System = AttrFilter::Ignore;
    // Matched against the whole full path (see WildcardMatch).
    std::vector<std::string> IncludeWildcards;
    std::vector<std::string> ExcludeWildcards;
    // Found anywhere in the full path; an include mask like the wildcards.
    std::vector<std::shared_ptr<const RegexMask>> IncludePatterns;
    // Folders kept open at once; deeper folders are read ahead and closed.
    int MaxOpenFolders = 64;
};

// One file returned by the walk.
struct WalkEntry {
    std::string FullPath;  // Folder + Name, bytes as found on disk
    std::string Name;
    std::string Folder;  // with trailing '/'
    int64_t Size = 0;
    struct timespec MTime {};
    struct timespec ATime {};
    dev_t Dev = 0;
    ino_t Ino = 0;
    nlink_t Links = 0;
};

// Walks one search folder depth-first and returns the regular files that pass the options.
// Symbolic links are never followed (below the search folder itself), a folder that cannot
// be opened is skipped, and subfolders are walked where they are met.
//
// OnProgress fires once when the walk has entered the search folder, before any of its
// entries, and after every entry that Next() does not return: ".", "..", a file that does
// not match, anything that is not a regular file, and a subfolder, in which case it fires
// after the walk has entered it, so CurrentFolder() already names the subfolder. A subfolder
// that is not entered (Recurse off, a link, not readable) fires with the folder above current.
class FileWalker {
public:
    explicit FileWalker(WalkerOptions options);
    ~FileWalker();
    FileWalker(const FileWalker&) = delete;
    FileWalker& operator=(const FileWalker&) = delete;

    std::function<void(FileWalker&)> OnProgress;  // must not call Next()

    // Makes the next matching file current; false when the walk is over or stopped.
    bool Next();
    const WalkEntry& Current() const { return entry_; }
    // The current file, what identifies it and how to open it again: its folder is kept open for
    // as long as anybody holds the file, so that the file is opened by name in it however deep it
    // lies. Only between a Next() that gave a file and the next call of Next().
    FoundFile CurrentFound();
    // The folder being listed, with trailing '/'.
    const std::string& CurrentFolder() const;

    // Ends the listing of the current folder (everything not yet listed in it, its subfolders
    // included); the walk goes on in the folder above. Leaving the search folder ends the walk.
    // Called from OnProgress it takes effect when the event returns, once however often it is
    // called in one event; called between steps it takes effect at the next step.
    void LeaveFolder() { leavePending_ = true; }
    // From now on Next() returns false. May be called from another thread.
    void Stop() { stopped_.store(true, std::memory_order_relaxed); }
    bool Stopped() const { return stopped_.load(std::memory_order_relaxed); }

private:
    struct Pending {
        std::string Name;
        unsigned char Type;
    };
    struct Level {
        std::string Path;  // with trailing '/'
        std::string Name;  // its name in the folder above; empty for the search folder
        DIR* Dir = nullptr;
        int Fd = -1;                   // the open folder, or -1 while closed
        std::vector<Pending> Ahead;    // entries read ahead before the folder was closed
        size_t AheadPos = 0;
        bool ReadAhead = false;
        std::shared_ptr<const OpenFolder> Shared;  // a second descriptor for the files taken from it
        dev_t Dev = 0;
        ino_t Ino = 0;
    };
    enum class Outcome { File, NotReturned, Entered };

    bool Start();
    bool ReadEntry(Level& level, const char*& name, size_t& nameLen, unsigned char& type);
    Outcome Consider(const char* name, size_t nameLen, unsigned char type);
    bool TryEnter(const char* name);
    bool Matches(const std::string& fullPath, const char* name) const;
    void Fire();
    bool AfterEvent();
    void PopLevel();
    void MakeRoomForFolder();
    bool Reopen();
    void CloseLevel(Level& level);
    std::shared_ptr<const OpenFolder> SharedFolder(Level& level);
    void Finish();

    WalkerOptions opt_;
    std::vector<Level> levels_;
    WalkEntry entry_;
    std::string path_;  // scratch full path
    int openFolders_ = 0;
    bool started_ = false;
    bool done_ = false;
    bool leavePending_ = false;
    bool needReadOnly_ = false;
    bool anyInclude_ = false;
    std::atomic<bool> stopped_{false};
};

}  // namespace tf
