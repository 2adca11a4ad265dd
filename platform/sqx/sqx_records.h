#pragma once
// The records and entry points that cross between the program and the archiver library libsqx.so.
// Both sides include this header; the records keep the byte layout the program was built against,
// checked below field by field. Numbers are 32-bit little-endian, texts 8-bit and NUL-terminated.
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(SQX_BUILDING_LIBRARY)
#define SQX_EXPORT __attribute__((visibility("default")))
#else
#define SQX_EXPORT
#endif

extern "C" {

// The list of files to pack. The first 12 bytes belong to the library. OptionsAddress is a 32-bit
// field and cannot hold a pointer on a 64-bit system: the library never reads it and takes the
// options from the argument of SqxAddFiles instead.
struct SqxFileList {
    uint8_t LibraryData[12];
    uint32_t OptionsAddress;
};

inline constexpr int32_t kSqxOptionsSize = 3744;
inline constexpr size_t kSqxPasswordField = 272;  // archive and tree password, NUL included
inline constexpr size_t kSqxSfxTextField = 256;   // SFX title and comment, NUL included

// Filled by the program before SqxAddFiles. Fields marked "carried" are set as the program always
// set them; this library reads none of them.
struct SqxOptions {
    int32_t RecordSize;      // 0: always 3744
    int32_t CompressLevel;   // 4: 3 fast, 8 normal, 10 best
    int32_t CompressFlagA;   // 8: carried
    int32_t CompressFlagB;   // 12: carried
    int32_t CompressMethod;  // 16: 0 store, any other deflate
    int32_t ArchiveKind;     // 20: 0 backup, 1 export file; carried
    int32_t RecoveryData;    // 24: percent of recovery data, 0 for none
    int32_t RecoveryExternal;  // 28: 1 beside the archive, 0 inside it
    int32_t AlwaysOne;       // 32: carried
    int32_t Reserved36;
    char ArchivePassword[kSqxPasswordField];  // 40
    char TreePassword[kSqxPasswordField];     // 312
    uint8_t Reserved584[1400 - 584];
    int32_t MakeSfx;   // 1400: 1 for a self-extracting archive
    int32_t SfxModule;  // 1404: 0, the library's own self-extractor; any other is not installed
    int32_t Sfx1408;   // carried
    int32_t Sfx1412;   // carried
    int32_t Sfx1416;   // carried
    int32_t SfxLanguage;  // 1420: 0 German, 1 English: the self-extractor's own messages
    char SfxTitle[kSqxSfxTextField];    // 1424
    char SfxComment[kSqxSfxTextField];  // 1680: lines separated by CR LF
    int32_t Sfx1936;  // carried
    uint8_t Reserved1940[2708 - 1940];
    int32_t Sfx2708;  // carried
    uint8_t Reserved2712[3740 - 2712];
    int32_t AlwaysOneEnd;  // 3740: carried
};

inline constexpr size_t kSqxFileNameField = 272;  // the callback record's file name, NUL included
inline constexpr size_t kSqxCallbackPasswordField = 288;

// What the callback is told; owned by the library.
struct SqxCallbackInfo {
    int32_t RecordSize;
    char FileName[kSqxFileNameField];          // 4: the entry in work
    char Password[kSqxCallbackPasswordField];  // 276: the program copies a password here
    int32_t Action;    // 564: 1 packing, 11 testing
    int32_t Reserved568;
    int32_t Kind;      // 572: 0 progress, 3 password request, 7 file done
    int32_t Value;     // 576: kind 0 percent of the entry, kind 3 0 archive or 1 tree password
};

// Callback kinds, actions and results.
enum : int32_t {
    kSqxKindProgress = 0,
    kSqxKindPassword = 3,
    kSqxKindFileDone = 7,
    kSqxActionPack = 1,
    kSqxActionTest = 11,
};

// Result codes (texts: the program's result-text table). 0 is success.
enum SqxResult : int32_t {
    kSqxOk = 0,
    kSqxRecoveryBad = 1,  // the archive is sound, its recovery data is not
    kSqxFileNotFound = 2,
    kSqxPathNotFound = 3,
    kSqxTooManyOpenFiles = 4,
    kSqxAccessDenied = 5,
    kSqxNoMemory = 8,
    kSqxDiskFull = 101,
    kSqxWriteProtected = 150,
    kSqxInvalidDictionary = 200,
    kSqxUserAbort = 2926,
    kSqxBadFileName = 8907,
    kSqxArchiveIntoItself = 8908,
    kSqxUnknownMethod = 9960,
    kSqxEncrypted = 9961,
    kSqxBadCrc = 9962,
    kSqxCannotCreate = 9963,
    kSqxBadFormat = 9964,
    kSqxEmptyList = 9967,
    kSqxNotAnArchive = 9977,
    kSqxNotSupported = 32769,
    kSqxNotForThisType = 32770,
    kSqxNoSfxModule = 32771,
    // A failure inside the library that no code names; the texts show it as an unknown error.
    kSqxInternalError = 32768,
};

// x86-64 has one calling convention, so the callee-cleans convention of the other platform needs no mark.
// Gives 1 to go on, 0 to stop.
typedef int32_t (*SqxProgressCallback)(int32_t param, SqxCallbackInfo* info);

SQX_EXPORT int32_t SqxInitFileList(SqxFileList* list);
SQX_EXPORT int32_t SqxDoneFileList(SqxFileList* list);
SQX_EXPORT int32_t SqxAddFileList(const char* fileName, SqxFileList* list);
SQX_EXPORT int32_t SqxAddFiles(const char* archiveName, SqxFileList* list, SqxOptions* options,
                               SqxProgressCallback callback, int32_t param);
SQX_EXPORT int32_t SqxTestFiles(const char* archiveName, SqxProgressCallback callback, int32_t param);
// Present for the binding; each answers kSqxNotSupported whatever it is given.
SQX_EXPORT int32_t SqxInitArcFileList(void);
SQX_EXPORT int32_t SqxDoneArcFileList(void);
SQX_EXPORT int32_t SqxAddArchiveComment(void);
SQX_EXPORT int32_t SqxAddFileComments(void);
SQX_EXPORT int32_t SqxExtractFiles(void);
SQX_EXPORT int32_t SqxDeleteFiles(void);
SQX_EXPORT int32_t SqxListFiles(void);
SQX_EXPORT int32_t SqxRepairFiles(void);

}  // extern "C"

// The recovery files of an archive, which lie beside it: "<archive>.par2" and "<archive>.volN+M.par2".
inline bool SqxIsRecoveryFileOf(std::string_view archiveBaseName, std::string_view fileName) {
    if (fileName.size() <= archiveBaseName.size() || fileName.substr(0, archiveBaseName.size()) != archiveBaseName)
        return false;
    std::string_view rest = fileName.substr(archiveBaseName.size());
    if (rest == ".par2")
        return true;
    if (rest.size() < 12 || rest.substr(0, 4) != ".vol" || rest.substr(rest.size() - 5) != ".par2")
        return false;
    rest = rest.substr(4, rest.size() - 9);
    const size_t plus = rest.find('+');
    if (plus == std::string_view::npos || plus == 0 || plus + 1 == rest.size())
        return false;
    for (size_t i = 0; i < rest.size(); ++i)
        if (i != plus && (rest[i] < '0' || rest[i] > '9'))
            return false;
    return true;
}

static_assert(sizeof(SqxFileList) == 16 && offsetof(SqxFileList, OptionsAddress) == 12);
static_assert(sizeof(SqxOptions) == kSqxOptionsSize);
static_assert(offsetof(SqxOptions, CompressLevel) == 4 && offsetof(SqxOptions, CompressFlagA) == 8 &&
              offsetof(SqxOptions, CompressFlagB) == 12 && offsetof(SqxOptions, CompressMethod) == 16);
static_assert(offsetof(SqxOptions, ArchiveKind) == 20 && offsetof(SqxOptions, RecoveryData) == 24 &&
              offsetof(SqxOptions, RecoveryExternal) == 28 && offsetof(SqxOptions, AlwaysOne) == 32);
static_assert(offsetof(SqxOptions, ArchivePassword) == 40 && offsetof(SqxOptions, TreePassword) == 312);
static_assert(offsetof(SqxOptions, MakeSfx) == 1400 && offsetof(SqxOptions, SfxModule) == 1404);
static_assert(offsetof(SqxOptions, Sfx1408) == 1408 && offsetof(SqxOptions, Sfx1412) == 1412 &&
              offsetof(SqxOptions, Sfx1416) == 1416 && offsetof(SqxOptions, SfxLanguage) == 1420);
static_assert(offsetof(SqxOptions, SfxTitle) == 1424 && offsetof(SqxOptions, SfxComment) == 1680);
static_assert(offsetof(SqxOptions, Sfx1936) == 1936 && offsetof(SqxOptions, Sfx2708) == 2708);
static_assert(offsetof(SqxOptions, AlwaysOneEnd) == 3740);
static_assert(offsetof(SqxCallbackInfo, FileName) == 4 && offsetof(SqxCallbackInfo, Password) == 276);
static_assert(offsetof(SqxCallbackInfo, Action) == 564 && offsetof(SqxCallbackInfo, Kind) == 572 &&
              offsetof(SqxCallbackInfo, Value) == 576);
