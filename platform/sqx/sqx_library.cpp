// The entry points of libsqx.so: ZIP archives through libzip in place of the other platform's
// closed archiver, with its calls, records and result codes.
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "platform/sqx/sqx_common.h"
#include "platform/sqx/sqx_records.h"
#include "platform/sqx/sqx_recovery.h"
#include "platform/sqx/sqx_sources.h"
#include "platform/sqx/sqx_sfx_script.h"

namespace sqx {

namespace {

constexpr uint32_t kListMagic = 0x4C585153;  // "SQXL"

struct FileListData {
    std::vector<std::string> Files;  // absolute paths
};

// LibraryData holds the pointer in its first bytes and kListMagic from byte 8. The magic is
// compared before the pointer is used, so a null list, or one cleared by SqxDoneFileList, gives
// nullptr. memcpy works whatever the alignment of the bytes.
FileListData* ListData(SqxFileList* list) {
    if (!list)
        return nullptr;
    uint32_t magic = 0;
    std::memcpy(&magic, list->LibraryData + 8, sizeof(magic));
    if (magic != kListMagic)
        return nullptr;
    FileListData* data = nullptr;
    std::memcpy(&data, list->LibraryData, sizeof(data));
    return data;
}

// Archives of this load whose recovery data was asked for but could not be written: their test
// answers "archive ok, recovery data not", so that no caller takes them as fully protected.
std::mutex recoveryMutex;
// Read and changed only under recoveryMutex, by the two functions below.
std::set<std::string> recoveryMissing;

void NoteRecovery(const std::string& archive, bool missing) {
    std::lock_guard lock(recoveryMutex);
    if (missing)
        recoveryMissing.insert(archive);
    else
        recoveryMissing.erase(archive);
}

bool RecoveryWasMissed(const std::string& archive) {
    std::lock_guard lock(recoveryMutex);
    return recoveryMissing.count(archive) != 0;
}

// The archive's name as one spelling, so that the note above finds it again.
std::string AbsolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/')
        return path;
    std::string cwd(4096, '\0');
    // Without a readable working folder the relative name goes back as it came.
    if (!::getcwd(cwd.data(), cwd.size()))
        return path;
    cwd.resize(std::strlen(cwd.c_str()));
    return cwd + "/" + path;
}

// Entry names keep the folders: duplicates share file names, and an archive that kept only one
// of them would lose the others once the originals are gone.
std::string EntryNameOf(const std::string& absolutePath) {
    size_t start = 0;
    // "/home/a.txt" becomes "home/a.txt", since ZIP entry names are relative.
    while (start < absolutePath.size() && absolutePath[start] == '/')
        ++start;
    return absolutePath.substr(start);
}

// Name, or Name with " (2)", " (3)" ... before its extension when the archive holds it already.
std::string UniqueEntryName(zip_t* archive, const std::string& name, const std::set<std::string>& added) {
    const auto taken = [&](const std::string& n) {
        return added.count(n) != 0 || zip_name_locate(archive, n.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
    };
    if (!taken(name))
        return name;
    const size_t slash = name.rfind('/');
    const size_t leaf = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = name.rfind('.');
    // A dot in a folder name or at the start of the file name begins no extension: "a.b/c" becomes
    // "a.b/c (2)" and ".rc" becomes ".rc (2)", while "a/b.txt" becomes "a/b (2).txt".
    if (dot == std::string::npos || dot <= leaf)
        dot = name.size();
    for (int n = 2;; ++n) {
        const std::string candidate = name.substr(0, dot) + " (" + std::to_string(n) + ")" + name.substr(dot);
        if (!taken(candidate))
            return candidate;
    }
}

// Folds the accepted levels 0 to 10 into three deflate levels: up to 3 gives 1, 4 to 8 give 6, 9
// and 10 give 9.
int DeflateLevelOf(int32_t level) {
    if (level <= 3)
        return 1;
    if (level <= 8)
        return 6;
    return 9;
}

mode_t NewArchiveMode(const std::string& archive, bool executable) {
    struct stat sb {};
    mode_t mode = 0;
    if (::stat(archive.c_str(), &sb) == 0) {
        // An archive that exists keeps its permission bits; a new one gets what the umask leaves.
        mode = sb.st_mode & 07777;
    } else {
        // The umask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // 0644 has the read bits 0444, which shifted by two are 0111, giving 0755; 0640 gives 0750.
    if (executable)
        mode |= (mode & 0444) >> 2;  // execute wherever it may be read
    return mode;
}

// Device and inode together identify a file, so hard links and other spellings of the path match
// too.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Checks list, options and archive name first, then queues one libzip entry per file and has
// zip_close write them all. Failures before that go through discard, so nothing queued reaches the
// archive. Recovery files are made last because they describe the finished archive.
int32_t AddFiles(const char* archiveName, SqxFileList* list, const SqxOptions* options, SqxProgressCallback callback,
                 int32_t param) {
    FileListData* data = ListData(list);
    if (!data || data->Files.empty())
        return kSqxEmptyList;
    if (!options || options->RecordSize != kSqxOptionsSize)
        return kSqxInternalError;
    if (!FieldText(options->TreePassword, sizeof(options->TreePassword)).empty())
        return kSqxNotForThisType;  // ZIP has no encrypted directory
    if (options->RecoveryData > 0 && options->RecoveryExternal == 0)
        return kSqxNotForThisType;  // ZIP has no place for recovery records inside
    if (options->RecoveryData < 0 || options->RecoveryData > 100)
        return kSqxNotForThisType;
    const bool sfx = options->MakeSfx != 0;
    if (sfx && options->SfxModule != 0)
        return kSqxNoSfxModule;
    if (options->CompressMethod < 0 || options->CompressMethod > 4)
        return kSqxUnknownMethod;
    if (options->CompressLevel < 0 || options->CompressLevel > 10)
        return kSqxInvalidDictionary;
    const std::string password = FieldText(options->ArchivePassword, sizeof(options->ArchivePassword));
    if (!archiveName || !*archiveName)
        return kSqxCannotCreate;
    const std::string archive = AbsolutePath(archiveName);
    if (archive.find_first_of("*?") != std::string::npos)
        return kSqxCannotCreate;

    struct stat archiveStat {};
    const bool exists = ::stat(archive.c_str(), &archiveStat) == 0;
    if (exists && !S_ISREG(archiveStat.st_mode))
        return kSqxCannotCreate;
    if (!exists && errno != ENOENT)
        return CodeOfErrno(errno, kSqxCannotCreate);
    if (exists)
        for (const std::string& file : data->Files) {
            struct stat sb {};
            // Packing the archive into itself would read the file that is being replaced.
            // Comparing device and inode also finds it under another path.
            if (file == archive || (::stat(file.c_str(), &sb) == 0 && SameFile(sb, archiveStat)))
                return kSqxArchiveIntoItself;
        }

    Reporter report(callback, param, kSqxActionPack);
    // The entry sources work with this context while zip_close runs, so it and the reporter must
    // live until then.
    PackContext context;
    context.Report = &report;
    const std::string script = sfx ? SfxScript(FieldText(options->SfxTitle, sizeof(options->SfxTitle)),
                                           FieldText(options->SfxComment, sizeof(options->SfxComment)),
                                           options->SfxLanguage)
                                 : std::string();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = CreateArchiveSource(archive, script, NewArchiveMode(archive, sfx), &error);
    if (!source) {
        zip_error_fini(&error);
        return kSqxNoMemory;
    }
    // A file of zero bytes holds no ZIP structure to read, so ZIP_TRUNCATE has libzip start a new
    // archive instead.
    const bool empty = exists && archiveStat.st_size == 0;
    zip_t* za = zip_open_from_source(source, ZIP_CREATE | (empty ? ZIP_TRUNCATE : 0), &error);
    if (!za) {
        const int32_t code = CodeOfZipError(zip_error_code_zip(&error), zip_error_code_system(&error), kSqxBadFormat);
        // libzip takes over the source only when the open succeeds; here it is still ours to free.
        // The code is taken first because it is read from error.
        zip_source_free(source);
        zip_error_fini(&error);
        return code;
    }
    zip_error_fini(&error);

    // From here on an early return must release za through this, which drops the queued entries
    // without writing the archive.
    const auto discard = [&](int32_t code) {
        zip_discard(za);
        return code;
    };
    const zip_int32_t method = options->CompressMethod == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    const zip_uint32_t level = method == ZIP_CM_STORE ? 0 : static_cast<zip_uint32_t>(DeflateLevelOf(options->CompressLevel));
    std::set<std::string> added;
    for (const std::string& file : data->Files) {
        struct stat sb {};
        // The files are looked at again because they may have changed since SqxAddFileList; lstat
        // keeps a symbolic link from passing as its target.
        if (::lstat(file.c_str(), &sb) != 0)
            return discard(CodeOfErrno(errno, kSqxFileNotFound));
        if (!S_ISREG(sb.st_mode))
            return discard(kSqxAccessDenied);
        const std::string name = UniqueEntryName(za, EntryNameOf(file), added);
        zip_source_t* entry = CreateEntrySource(za, file, name, context);
        if (!entry)
            return discard(kSqxNoMemory);
        const zip_int64_t index = zip_file_add(za, name.c_str(), entry, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // zip_file_add owns the source only on success.
            zip_source_free(entry);
            return discard(kSqxBadFileName);
        }
        added.insert(name);
        const auto i = static_cast<zip_uint64_t>(index);
        // ZIP entries from Unix keep the file type and mode in the upper 16 bits of the external
        // attributes: 0100644 is 0x81A4 and is stored as 0x81A40000.
        if (zip_set_file_compression(za, i, method, level) != 0 ||
            zip_file_set_mtime(za, i, sb.st_mtime, 0) != 0 ||
            zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(sb.st_mode & 0177777) << 16) != 0)
            return discard(kSqxInternalError);
        if (!password.empty() && zip_file_set_encryption(za, i, ZIP_EM_AES_256, password.c_str()) != 0)
            return discard(kSqxEncrypted);
    }

    // Only now are the files read, packed and written. After a failure za still exists, so its
    // error is read first and then it is discarded.
    if (zip_close(za) != 0) {
        const zip_error_t* e = zip_get_error(za);
        // The first failure noted in the context is preferred as the cause; next comes a stop by
        // the program, and only then libzip's own code.
        int32_t code = context.FirstFailure;
        if (code == kSqxOk)
            code = report.Stopped() ? kSqxUserAbort
                                    : CodeOfZipError(zip_error_code_zip(e), zip_error_code_system(e), kSqxCannotCreate);
        zip_discard(za);
        return code;
    }

    // The old recovery files describe the old archive.
    RemoveRecoveryFiles(archive);
    NoteRecovery(archive, false);
    if (options->RecoveryData > 0) {
        const ToolEnd end = CreateRecovery(archive, options->RecoveryData,
                                           [&report, &archive] { return report.Progress(BaseNameOf(archive) + ".par2", 0); });
        if (end == ToolEnd::Stopped)
            return kSqxUserAbort;
        // A failed recovery still ends in kSqxOk, since the archive itself is complete; the note
        // makes TestFiles answer kSqxRecoveryBad later.
        NoteRecovery(archive, end != ToolEnd::Succeeded);
    }
    return kSqxOk;
}

// Reads every entry to its end so that libzip checks its CRC, stops at the first failure, and
// turns to the recovery data only when all entries passed.
int32_t TestFiles(const char* archiveName, SqxProgressCallback callback, int32_t param) {
    if (!archiveName || !*archiveName)
        return kSqxFileNotFound;
    const std::string archive = AbsolutePath(archiveName);
    struct stat sb {};
    if (::stat(archive.c_str(), &sb) != 0)
        return CodeOfErrno(errno, kSqxFileNotFound);
    if (!S_ISREG(sb.st_mode))
        return kSqxNotAnArchive;
    int err = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!za) {
        // zip_open hands back just its own code; zip_error_init_with_code adds the current errno,
        // so it must run before another call changes that.
        zip_error_t error;
        zip_error_init_with_code(&error, err);
        const int32_t code = CodeOfZipError(err, zip_error_code_system(&error), kSqxBadFormat);
        zip_error_fini(&error);
        return code;
    }
    Reporter report(callback, param, kSqxActionTest);
    std::string password;
    bool asked = false;
    std::vector<char> buffer(1 << 20);
    const zip_int64_t count = zip_get_num_entries(za, 0);
    int32_t result = kSqxOk;
    for (zip_int64_t index = 0; index < count && result == kSqxOk; ++index) {
        const auto i = static_cast<zip_uint64_t>(index);
        zip_stat_t st;
        if (zip_stat_index(za, i, 0, &st) != 0) {
            result = kSqxBadFormat;
            break;
        }
        const std::string name = st.name ? st.name : "";
        if (!report.Progress(name, 0)) {
            result = kSqxUserAbort;
            break;
        }
        const bool encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        // The password is asked for once, at the first encrypted entry, and used for all later
        // ones; an empty answer ends the test with kSqxEncrypted.
        if (encrypted && !asked) {
            asked = true;
            if (!report.AskPassword(name, password)) {
                result = kSqxUserAbort;
                break;
            }
        }
        if (encrypted && password.empty()) {
            result = kSqxEncrypted;
            break;
        }
        zip_file_t* file = encrypted ? zip_fopen_index_encrypted(za, i, 0, password.c_str()) : zip_fopen_index(za, i, 0);
        if (!file) {
            const zip_error_t* e = zip_get_error(za);
            result = CodeOfZipError(zip_error_code_zip(e), zip_error_code_system(e), kSqxBadFormat);
            break;
        }
        uint64_t total = 0;
        int lastPercent = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
            if (n < 0) {
                const zip_error_t* e = zip_file_get_error(file);
                result = CodeOfZipError(zip_error_code_zip(e), zip_error_code_system(e), kSqxBadCrc);
                break;
            }
            if (n == 0)
                break;
            total += static_cast<uint64_t>(n);
            // A size of zero would divide by zero, and data longer than its stated size stays at
            // 100. With 3 MiB in full 1 MiB reads the steps are 33, 66 and 100.
            const int percent = st.size == 0 ? 100 : static_cast<int>(std::min<uint64_t>(total * 100 / st.size, 100));
            // The callback runs when the percentage changes, not after each read.
            if (percent != lastPercent) {
                lastPercent = percent;
                if (!report.Progress(name, percent)) {
                    result = kSqxUserAbort;
                    break;
                }
            }
        }
        zip_fclose(file);
        // A stream can end without an error and still differ from the size stated in the archive.
        if (result == kSqxOk && (st.valid & ZIP_STAT_SIZE) && total != st.size)
            result = kSqxBadCrc;
        if (result == kSqxOk && !report.FileDone(name))
            result = kSqxUserAbort;
    }
    zip_discard(za);
    if (result != kSqxOk)
        return result;

    if (HasRecoveryFiles(archive)) {
        const ToolEnd end =
            VerifyRecovery(archive, [&report, &archive] { return report.Progress(BaseNameOf(archive) + ".par2", 0); });
        if (end == ToolEnd::Stopped)
            return kSqxUserAbort;
        if (end != ToolEnd::Succeeded)
            return kSqxRecoveryBad;
    } else if (RecoveryWasMissed(archive)) {
        return kSqxRecoveryBad;
    }
    return kSqxOk;
}

// No failure may cross the C interface as an exception.
template <typename F>
int32_t Guarded(F&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return kSqxNoMemory;
    } catch (...) {
        return kSqxInternalError;
    }
}

}  // namespace

}  // namespace sqx

using namespace sqx;

extern "C" {

// Allocates the list's data and keeps its address in the caller's record, so every successful call
// needs one SqxDoneFileList, and the record must not be initialised again before that.
int32_t SqxInitFileList(SqxFileList* list) {
    return Guarded([&]() -> int32_t {
        if (!list)
            return kSqxInternalError;
        auto* data = new FileListData;
        std::memcpy(list->LibraryData, &data, sizeof(data));
        std::memcpy(list->LibraryData + 8, &kListMagic, sizeof(kListMagic));
        return kSqxOk;
    });
}

int32_t SqxDoneFileList(SqxFileList* list) {
    return Guarded([&]() -> int32_t {
        // A null or already finished list gives nullptr here, which delete ignores; clearing the
        // bytes below removes the magic, so a second call frees nothing.
        delete ListData(list);
        if (list)
            std::memset(list->LibraryData, 0, sizeof(list->LibraryData));
        return kSqxOk;
    });
}

int32_t SqxAddFileList(const char* fileName, SqxFileList* list) {
    return Guarded([&]() -> int32_t {
        FileListData* data = ListData(list);
        if (!data)
            return kSqxInternalError;
        if (!fileName || !*fileName)
            return kSqxFileNotFound;
        // Made absolute now, so a later change of the working folder does not matter to
        // SqxAddFiles.
        const std::string path = AbsolutePath(fileName);
        // Entry names are stored as UTF-8; other bytes would come back as other names.
        if (!IsValidUtf8(path))
            return kSqxBadFileName;
        struct stat sb {};
        if (::lstat(path.c_str(), &sb) != 0)
            return CodeOfErrno(errno, kSqxFileNotFound);
        if (!S_ISREG(sb.st_mode))
            return kSqxAccessDenied;
        // The same path may be listed twice; AddFiles then gives the second entry its own name
        // through UniqueEntryName.
        data->Files.push_back(path);
        return kSqxOk;
    });
}

int32_t SqxAddFiles(const char* archiveName, SqxFileList* list, SqxOptions* options, SqxProgressCallback callback,
                    int32_t param) {
    return Guarded([&]() -> int32_t { return AddFiles(archiveName, list, options, callback, param); });
}

int32_t SqxTestFiles(const char* archiveName, SqxProgressCallback callback, int32_t param) {
    return Guarded([&]() -> int32_t { return TestFiles(archiveName, callback, param); });
}

// These calls take no arguments and only return a code, so they change no archive.
int32_t SqxInitArcFileList(void) { return kSqxNotSupported; }
int32_t SqxDoneArcFileList(void) { return kSqxNotSupported; }
int32_t SqxAddArchiveComment(void) { return kSqxNotSupported; }
int32_t SqxAddFileComments(void) { return kSqxNotSupported; }
int32_t SqxExtractFiles(void) { return kSqxNotSupported; }
int32_t SqxDeleteFiles(void) { return kSqxNotSupported; }
int32_t SqxListFiles(void) { return kSqxNotSupported; }
int32_t SqxRepairFiles(void) { return kSqxNotSupported; }

}  // extern "C"
