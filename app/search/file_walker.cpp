#include "app/search/file_walker.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/folder_path.h"

namespace tf {
namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

bool IsDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

}  // namespace

FileWalker::FileWalker(WalkerOptions options) : opt_(std::move(options)) {
    opt_.Folder = AddBackslash(opt_.Folder);
    if (opt_.MaxOpenFolders < 1)
        opt_.MaxOpenFolders = 1;
    std::erase(opt_.IncludePatterns, nullptr);
    anyInclude_ = !opt_.IncludeWildcards.empty() || !opt_.IncludePatterns.empty();
    needReadOnly_ = opt_.ReadOnly == AttrFilter::Exclude;
    // Archive, compressed and system are never set here, so excluding them excludes nothing.
}

FileWalker::~FileWalker() {
    while (!levels_.empty())
        PopLevel();
}

const std::string& FileWalker::CurrentFolder() const {
    return levels_.empty() ? opt_.Folder : levels_.back().Path;
}

bool FileWalker::Next() {
    if (done_)
        return false;
    if (Stopped()) {
        Finish();
        return false;
    }
    if (!started_) {
        if (!Start())
            return false;
    } else if (leavePending_ && !AfterEvent()) {  // a leave asked for between steps
        return false;
    }
    while (!levels_.empty()) {
        if (Stopped()) {
            Finish();
            return false;
        }
        Level& top = levels_.back();
        const char* name = nullptr;
        size_t nameLen = 0;
        unsigned char type = DT_UNKNOWN;
        if ((top.Fd < 0 && !Reopen()) || !ReadEntry(top, name, nameLen, type)) {
            PopLevel();  // listed to its end, or no longer readable
            continue;
        }
        if (Consider(name, nameLen, type) == Outcome::File)
            return true;
        Fire();
        if (!AfterEvent())
            return false;
    }
    Finish();
    return false;
}

bool FileWalker::Start() {
    started_ = true;
    if (opt_.Folder.empty()) {
        Finish();
        return false;
    }
    // The search folder itself is opened like the user named it, even through a link.
    const int fd = open(opt_.Folder.c_str(), kDirFlags);
    struct stat st;
    DIR* dir = nullptr;
    if (fd < 0 || fstat(fd, &st) != 0 || !(dir = fdopendir(fd))) {
        if (fd >= 0)
            close(fd);
        Finish();
        return false;
    }
    Level root;
    root.Path = opt_.Folder;
    root.Dir = dir;
    root.Fd = fd;
    root.Dev = st.st_dev;
    root.Ino = st.st_ino;
    levels_.push_back(std::move(root));
    openFolders_ = 1;
    Fire();
    return AfterEvent();
}

bool FileWalker::ReadEntry(Level& level, const char*& name, size_t& nameLen, unsigned char& type) {
    if (level.ReadAhead) {
        if (level.AheadPos >= level.Ahead.size())
            return false;
        const Pending& p = level.Ahead[level.AheadPos++];
        name = p.Name.c_str();
        nameLen = p.Name.size();
        type = p.Type;
        return true;
    }
    // A read error ends the listing like its end does: what was listed stays listed.
    const dirent* d = readdir(level.Dir);
    if (!d)
        return false;
    name = d->d_name;
    nameLen = std::strlen(d->d_name);
    type = d->d_type;
    return true;
}

FileWalker::Outcome FileWalker::Consider(const char* name, size_t nameLen, unsigned char type) {
    if (IsDotEntry(name))
        return Outcome::NotReturned;
    const Level& top = levels_.back();
    struct stat st;
    bool haveStat = false;
    if (type == DT_UNKNOWN) {  // file systems that do not fill in the type
        if (fstatat(top.Fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return Outcome::NotReturned;
        haveStat = true;
        type = IFTODT(st.st_mode);
    }
    if (type == DT_DIR)
        return TryEnter(name) ? Outcome::Entered : Outcome::NotReturned;
    if (type != DT_REG)
        return Outcome::NotReturned;

    path_.assign(top.Path).append(name, nameLen);
    if (!Matches(path_, name))
        return Outcome::NotReturned;
    if (!haveStat && fstatat(top.Fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return Outcome::NotReturned;
    if (!S_ISREG(st.st_mode))  // replaced since it was listed
        return Outcome::NotReturned;
    if (needReadOnly_ && (st.st_mode & S_IWUSR) == 0)
        return Outcome::NotReturned;

    std::swap(entry_.FullPath, path_);
    entry_.Name.assign(name, nameLen);
    entry_.Folder = top.Path;
    entry_.Size = st.st_size;
    entry_.MTime = st.st_mtim;
    entry_.ATime = st.st_atim;
    entry_.Dev = st.st_dev;
    entry_.Ino = st.st_ino;
    entry_.Links = st.st_nlink;
    return Outcome::File;
}

FoundFile FileWalker::CurrentFound() {
    // The file's folder is the one being listed until the next step.
    auto dir = levels_.empty() ? nullptr : SharedFolder(levels_.back());
    return FoundFile{entry_.Folder, entry_.Name, std::move(dir), FileId{entry_.Dev, entry_.Ino}};
}

std::shared_ptr<const OpenFolder> FileWalker::SharedFolder(Level& level) {
    if (!level.Shared) {
        // A descriptor of its own, since the listing's may be closed while the file waits to be read.
        const int fd = fcntl(level.Fd, F_DUPFD_CLOEXEC, 0);
        if (fd >= 0)
            level.Shared = std::make_shared<const OpenFolder>(fd);
    }
    return level.Shared;
}

bool FileWalker::Matches(const std::string& fullPath, const char* name) const {
    if (opt_.Hidden == AttrFilter::Exclude && name[0] == '.')
        return false;
    for (const auto& mask : opt_.ExcludeWildcards)
        if (WildcardMatch(mask, fullPath))
            return false;
    if (!anyInclude_)
        return true;
    for (const auto& mask : opt_.IncludeWildcards)
        if (WildcardMatch(mask, fullPath))
            return true;
    for (const auto& re : opt_.IncludePatterns)
        if (re->Find(fullPath))
            return true;
    return false;
}

bool FileWalker::TryEnter(const char* name) {
    if (!opt_.Recurse)
        return false;
    const Level& parent = levels_.back();
    const int fd = openat(parent.Fd, name, kDirFlags | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        close(fd);
        return false;
    }
    // A folder mounted below itself would otherwise be walked without end.
    for (const Level& l : levels_) {
        if (l.Dev == st.st_dev && l.Ino == st.st_ino) {
            close(fd);
            return false;
        }
    }
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return false;
    }
    // Copy the name before anything may read further in the parent (its entry buffer is reused).
    Level child;
    child.Name = name;
    child.Path.reserve(parent.Path.size() + child.Name.size() + 1);
    child.Path.append(parent.Path).append(child.Name).push_back('/');
    child.Dir = dir;
    child.Fd = fd;
    child.Dev = st.st_dev;
    child.Ino = st.st_ino;
    MakeRoomForFolder();
    levels_.push_back(std::move(child));
    ++openFolders_;
    return true;
}

void FileWalker::MakeRoomForFolder() {
    // Open folders always form the top of the stack: close the lowest open one.
    for (size_t i = 0; openFolders_ >= opt_.MaxOpenFolders && i < levels_.size(); ++i)
        if (levels_[i].Fd >= 0)
            CloseLevel(levels_[i]);
}

void FileWalker::CloseLevel(Level& level) {
    if (level.Dir) {
        // Read the rest now: positions in a listing do not survive closing it.
        while (const dirent* d = readdir(level.Dir))
            level.Ahead.push_back({d->d_name, d->d_type});
        level.ReadAhead = true;
        closedir(level.Dir);
        level.Dir = nullptr;
    } else {
        close(level.Fd);
    }
    level.Fd = -1;
    level.Shared.reset();
    --openFolders_;
}

bool FileWalker::Reopen() {
    // Only the top is ever reopened, and then every folder below it is closed as well:
    // open down from the search folder by name, never through a link, checking each folder.
    int fd = -1;
    for (size_t i = 0; i < levels_.size(); ++i) {
        const Level& l = levels_[i];
        const int next = i == 0 ? open(l.Path.c_str(), kDirFlags)
                                : openat(fd, l.Name.c_str(), kDirFlags | O_NOFOLLOW);
        if (fd >= 0)
            close(fd);
        fd = next;
        struct stat st;
        if (fd < 0 || fstat(fd, &st) != 0 || st.st_dev != l.Dev || st.st_ino != l.Ino) {
            if (fd >= 0)
                close(fd);
            return false;
        }
    }
    levels_.back().Fd = fd;
    ++openFolders_;
    return true;
}

void FileWalker::Fire() {
    if (OnProgress)
        OnProgress(*this);
}

bool FileWalker::AfterEvent() {
    if (Stopped()) {
        Finish();
        return false;
    }
    if (leavePending_) {
        leavePending_ = false;
        PopLevel();
        if (levels_.empty()) {
            Finish();
            return false;
        }
    }
    return true;
}

void FileWalker::PopLevel() {
    Level& top = levels_.back();
    if (top.Dir)
        closedir(top.Dir);
    else if (top.Fd >= 0)
        close(top.Fd);
    if (top.Fd >= 0)
        --openFolders_;
    levels_.pop_back();
}

void FileWalker::Finish() {
    done_ = true;
    while (!levels_.empty())
        PopLevel();
}

}  // namespace tf
