/*
 * Supplies libzip with two callback sources: one for the archive itself and one for each file
 * packed into it. The archive source reads the existing file while new content goes, after a
 * prefix, into a temporary file that takes the archive's name on commit. The entry source reads a
 * regular file, reports progress through the PackContext and turns a stop request into a libzip
 * error. Each source owns a heap record that carries its descriptors, positions and last error
 * from one command to the next, until ZIP_SOURCE_FREE deletes it.
 */
#include "platform/sqx/sqx_sources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sqx {

namespace {

// write may take fewer bytes than asked, so the loop goes on with the rest: of 8192 bytes with
// 5000 taken, 3192 remain. Size 0 succeeds at once, as with an empty prefix. On failure errno is
// left for the caller.
bool WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Stores the error where ZIP_SOURCE_ERROR later fetches it and gives the -1 that tells libzip to
// ask for it.
zip_int64_t Fail(zip_error_t* error, int zipError, int systemError) {
    zip_error_set(error, zipError, systemError);
    return -1;
}

// Answers ZIP_SOURCE_STAT with the size and last write of Sb.
zip_int64_t StatReply(const struct stat& sb, zip_stat_t* st) {
    zip_stat_init(st);
    st->size = static_cast<zip_uint64_t>(sb.st_size);
    st->mtime = sb.st_mtime;
    // libzip uses just the fields marked here; a field set without its flag would be ignored.
    st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
    return sizeof(zip_stat_t);
}

// pread, going on after an interruption.
ssize_t ReadAt(int fd, void* data, size_t len, uint64_t pos) {
    for (;;) {
        const ssize_t n = ::pread(fd, data, len, static_cast<off_t>(pos));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Answers ZIP_SOURCE_SEEK of a read source at Pos of Size bytes.
zip_int64_t SeekReply(uint64_t& pos, uint64_t size, void* data, zip_uint64_t len, zip_error_t* error) {
    // libzip works out the target from the whence and offset in data and refuses one outside 0 to
    // size. With size 1000, SEEK_END and -22 give 978. On refusal pos stays as it was.
    const zip_int64_t to = zip_source_seek_compute_offset(pos, size, data, len, error);
    if (to < 0)
        return -1;
    pos = static_cast<uint64_t>(to);
    return 0;
}

void CloseFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    // The -1 makes a second call harmless; otherwise it could close a descriptor that has since
    // been given to another file.
    fd = -1;
}

// State of one archive source. Reading and writing use separate descriptors, since libzip copies
// kept entries from the old file while it writes the new one. WriteFd and TempPath are set
// together when writing begins.
struct ArchiveFile {
    std::string Path;
    std::string Prefix;
    mode_t NewMode;
    zip_error_t Error;
    int ReadFd = -1;
    uint64_t ReadSize = 0;
    uint64_t ReadPos = 0;
    int WriteFd = -1;
    std::string TempPath;

    // Gives up the unfinished file and leaves the archive at Path untouched. It may be called at
    // any stage, also when no temporary file exists.
    void DropTemp() {
        CloseFd(WriteFd);
        if (!TempPath.empty())
            ::unlink(TempPath.c_str());
        TempPath.clear();
    }
};

// Carries out one libzip command on the ArchiveFile in userdata. A write runs from BEGIN_WRITE
// through WRITE and the seeks to either COMMIT_WRITE or ROLLBACK_WRITE.
zip_int64_t ArchiveCallback(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* a = static_cast<ArchiveFile*>(userdata);
    switch (cmd) {
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_STAT: {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &a->Error);
        if (!st)
            return -1;
        struct stat sb {};
        if (::stat(a->Path.c_str(), &sb) != 0)
            return Fail(&a->Error, ZIP_ER_READ, errno);  // ENOENT: libzip makes a new archive
        return StatReply(sb, st);
    }
    case ZIP_SOURCE_OPEN: {
        a->ReadFd = ::open(a->Path.c_str(), O_RDONLY | O_CLOEXEC);
        if (a->ReadFd < 0)
            return Fail(&a->Error, ZIP_ER_OPEN, errno);
        struct stat sb {};
        if (::fstat(a->ReadFd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
            CloseFd(a->ReadFd);
            return Fail(&a->Error, ZIP_ER_OPEN, EINVAL);
        }
        a->ReadSize = static_cast<uint64_t>(sb.st_size);
        a->ReadPos = 0;
        return 0;
    }
    case ZIP_SOURCE_READ: {
        // The position is kept in ReadPos and passed to pread, so a seek needs no system call. A
        // result of 0 is the end of the file.
        const ssize_t n = ReadAt(a->ReadFd, data, len, a->ReadPos);
        if (n < 0)
            return Fail(&a->Error, ZIP_ER_READ, errno);
        a->ReadPos += static_cast<uint64_t>(n);
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        CloseFd(a->ReadFd);
        return 0;
    case ZIP_SOURCE_SEEK:
        return SeekReply(a->ReadPos, a->ReadSize, data, len, &a->Error);
    case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(a->ReadPos);
    case ZIP_SOURCE_BEGIN_WRITE: {
        // The temporary file lies in the archive's own folder because rename cannot cross file
        // systems. For a.sqx the name is ".a.sqx." and six characters that mkostemp fills into
        // pattern.
        std::string pattern = FolderOf(a->Path) + "/." + BaseNameOf(a->Path) + ".XXXXXX";
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            return Fail(&a->Error, ZIP_ER_TMPOPEN, errno);
        a->WriteFd = fd;
        a->TempPath = pattern;
        if (!WriteAll(fd, a->Prefix.data(), a->Prefix.size())) {
            // errno is saved first, as the close and unlink in DropTemp may overwrite it.
            const int e = errno;
            a->DropTemp();
            return Fail(&a->Error, ZIP_ER_WRITE, e);
        }
        return 0;
    }
    case ZIP_SOURCE_WRITE:
        if (!WriteAll(a->WriteFd, data, len))
            return Fail(&a->Error, ZIP_ER_WRITE, errno);
        return static_cast<zip_int64_t>(len);
    case ZIP_SOURCE_SEEK_WRITE: {
        auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, len, &a->Error);
        if (!args)
            return -1;
        // Offsets count from the start of the temporary file, so the prefix is included in them,
        // as it is in the answer of TELL_WRITE.
        if (::lseek(a->WriteFd, static_cast<off_t>(args->offset), args->whence) < 0)
            return Fail(&a->Error, ZIP_ER_SEEK, errno);
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE: {
        const off_t pos = ::lseek(a->WriteFd, 0, SEEK_CUR);
        if (pos < 0)
            return Fail(&a->Error, ZIP_ER_TELL, errno);
        return pos;
    }
    case ZIP_SOURCE_COMMIT_WRITE: {
        // The data must be on the disk before the new file takes the old one's name.
        if (::fchmod(a->WriteFd, a->NewMode) != 0 || ::fsync(a->WriteFd) != 0) {
            const int e = errno;
            a->DropTemp();
            return Fail(&a->Error, ZIP_ER_WRITE, e);
        }
        const int fd = a->WriteFd;
        // Cleared before close, so that DropTemp after a failure does not close the same number
        // twice.
        a->WriteFd = -1;
        // rename replaces the old archive in one step: whoever opens Path finds either the old
        // file or the complete new one. A descriptor already open in ReadFd still reads the old
        // content.
        if (::close(fd) != 0 || ::rename(a->TempPath.c_str(), a->Path.c_str()) != 0) {
            const int e = errno;
            a->DropTemp();
            return Fail(&a->Error, ZIP_ER_RENAME, e);
        }
        // The temporary name no longer exists, so a later DropTemp has nothing to unlink.
        a->TempPath.clear();
        return 0;
    }
    case ZIP_SOURCE_ROLLBACK_WRITE:
        a->DropTemp();
        return 0;
    case ZIP_SOURCE_REMOVE:
        // A file that is already gone counts as removed.
        if (::unlink(a->Path.c_str()) != 0 && errno != ENOENT)
            return Fail(&a->Error, ZIP_ER_REMOVE, errno);
        return 0;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&a->Error, data, len);
    case ZIP_SOURCE_FREE:
        CloseFd(a->ReadFd);
        a->DropTemp();
        zip_error_fini(&a->Error);
        // The last command a source receives; a must not be touched after it.
        delete a;
        return 0;
    default:
        return Fail(&a->Error, ZIP_ER_OPNOTSUPP, 0);
    }
}

// State of one file to pack. Context is borrowed and must live until libzip has released the
// source, which can be as late as the closing of the archive.
struct EntryFile {
    std::string Path;
    std::string EntryName;
    PackContext* Context;
    zip_error_t Error;
    int Fd = -1;
    uint64_t Size = 0;
    uint64_t Pos = 0;
    int LastPercent = -1;
    bool Done = false;

    // Records a failure twice: as a result code in Context for the program, and as a libzip error
    // for ZIP_SOURCE_ERROR.
    zip_int64_t Refuse(int zipError, int systemError, int32_t code) {
        Context->Fail(code);
        return Fail(&Error, zipError, systemError);
    }
    // False when the program asked to stop.
    bool Tell() {
        // An empty file counts as 100 percent, which also avoids a division by zero. With Size 250
        // and Pos 128 the result is 51; the callback is told again only when the whole number
        // changes.
        const int percent = Size == 0 ? 100 : static_cast<int>(Pos * 100 / Size);
        if (percent == LastPercent)
            return !Context->Report->Stopped();
        LastPercent = percent;
        return Context->Report->Progress(EntryName, percent);
    }
};

zip_int64_t EntryCallback(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* e = static_cast<EntryFile*>(userdata);
    switch (cmd) {
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_SEEKABLE;
    case ZIP_SOURCE_STAT: {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &e->Error);
        if (!st)
            return -1;
        struct stat sb {};
        // lstat does not follow a symbolic link, so a link fails the regular-file test below and
        // is refused.
        if (::lstat(e->Path.c_str(), &sb) != 0)
            return e->Refuse(ZIP_ER_READ, errno, CodeOfErrno(errno, kSqxFileNotFound));
        if (!S_ISREG(sb.st_mode))
            return e->Refuse(ZIP_ER_OPEN, EINVAL, kSqxAccessDenied);
        return StatReply(sb, st);
    }
    case ZIP_SOURCE_OPEN: {
        // O_NONBLOCK: a fifo put in the file's place must not hang the run; it is refused below.
        e->Fd = ::open(e->Path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        // O_NOFOLLOW reports a link as ELOOP; it is mapped to EACCES so that the program gets an
        // access error, as for other unsuitable files.
        if (e->Fd < 0)
            return e->Refuse(ZIP_ER_OPEN, errno, CodeOfErrno(errno == ELOOP ? EACCES : errno, kSqxFileNotFound));
        struct stat sb {};
        // Checked again on the open descriptor, because the file at Path may have been exchanged
        // since the lstat.
        if (::fstat(e->Fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
            CloseFd(e->Fd);
            return e->Refuse(ZIP_ER_OPEN, EINVAL, kSqxAccessDenied);
        }
        e->Size = static_cast<uint64_t>(sb.st_size);
        e->Pos = 0;
        // -1 matches no percentage, so each opening reports its starting value, 0 for a file with
        // content.
        e->LastPercent = -1;
        if (!e->Tell())
            return e->Refuse(ZIP_ER_CANCELLED, 0, kSqxUserAbort);
        return 0;
    }
    case ZIP_SOURCE_READ: {
        if (e->Context->Report->Stopped())
            return e->Refuse(ZIP_ER_CANCELLED, 0, kSqxUserAbort);
        const ssize_t n = ReadAt(e->Fd, data, len, e->Pos);
        if (n < 0)
            return e->Refuse(ZIP_ER_READ, errno, CodeOfErrno(errno, kSqxAccessDenied));
        e->Pos += static_cast<uint64_t>(n);
        if (n > 0 && !e->Tell())
            return e->Refuse(ZIP_ER_CANCELLED, 0, kSqxUserAbort);
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        CloseFd(e->Fd);
        // A file closed before its end is not reported as done, and Done keeps a source that is
        // opened and closed again from reporting twice.
        if (!e->Done && e->Pos >= e->Size) {
            e->Done = true;
            if (!e->Context->Report->FileDone(e->EntryName))
                return e->Refuse(ZIP_ER_CANCELLED, 0, kSqxUserAbort);
        }
        return 0;
    case ZIP_SOURCE_SEEK:
        return SeekReply(e->Pos, e->Size, data, len, &e->Error);
    case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(e->Pos);
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&e->Error, data, len);
    case ZIP_SOURCE_FREE:
        CloseFd(e->Fd);
        zip_error_fini(&e->Error);
        delete e;
        return 0;
    default:
        return Fail(&e->Error, ZIP_ER_OPNOTSUPP, 0);
    }
}

}  // namespace

zip_source_t* CreateArchiveSource(const std::string& path, const std::string& prefix, mode_t newMode,
                                  zip_error_t* error) {
    // The values follow the field order of ArchiveFile; a field added in between shifts them.
    auto* a = new ArchiveFile{path, prefix, newMode, {}, -1, 0, 0, -1, {}};
    zip_error_init(&a->Error);
    zip_source_t* source = zip_source_function_create(ArchiveCallback, a, error);
    // Without a source no ZIP_SOURCE_FREE will come, so the record is released here. Once creation
    // succeeds it belongs to the source.
    if (!source) {
        zip_error_fini(&a->Error);
        delete a;
    }
    return source;
}

zip_source_t* CreateEntrySource(zip_t* archive, const std::string& path, const std::string& entryName,
                                PackContext& context) {
    auto* e = new EntryFile{path, entryName, &context, {}};
    zip_error_init(&e->Error);
    // Packing does not start here: libzip reads the source when the archive is closed, so errors
    // in the file's content show up then.
    zip_source_t* source = zip_source_function(archive, EntryCallback, e);
    if (!source) {
        zip_error_fini(&e->Error);
        delete e;
    }
    return source;
}

}  // namespace sqx
