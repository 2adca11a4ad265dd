#pragma once
#include <cstdint>
#include <string>

#include "platform/sqx/sqx_records.h"

namespace tf {

// The archiver library while it is loaded: its module and its thirteen entry points, all null
// while it is not.
struct SqxLibrary {
    void* Module = nullptr;
    decltype(&::SqxInitFileList) SqxInitFileList = nullptr;
    decltype(&::SqxDoneFileList) SqxDoneFileList = nullptr;
    decltype(&::SqxAddFileList) SqxAddFileList = nullptr;
    decltype(&::SqxInitArcFileList) SqxInitArcFileList = nullptr;
    decltype(&::SqxDoneArcFileList) SqxDoneArcFileList = nullptr;
    decltype(&::SqxAddArchiveComment) SqxAddArchiveComment = nullptr;
    decltype(&::SqxAddFileComments) SqxAddFileComments = nullptr;
    decltype(&::SqxAddFiles) SqxAddFiles = nullptr;
    decltype(&::SqxExtractFiles) SqxExtractFiles = nullptr;
    decltype(&::SqxTestFiles) SqxTestFiles = nullptr;
    decltype(&::SqxDeleteFiles) SqxDeleteFiles = nullptr;
    decltype(&::SqxListFiles) SqxListFiles = nullptr;
    decltype(&::SqxRepairFiles) SqxRepairFiles = nullptr;
};

// The library's file name beside the program.
inline constexpr const char* kSqxLibraryFile = "libsqx.so";

// Zeroes the record and loads Path, or with an empty Path kSqxLibraryFile from the folder of the
// program's own executable (never from the library search path or the current folder), then
// resolves all thirteen names. 0 when the module and every name were found; -1 otherwise, with
// the module freed again and the record zeroed.
int LoadSqxLibrary(SqxLibrary& library, const std::string& path);
void UnloadSqxLibrary(SqxLibrary& library);

// The wrappers: each does nothing, or gives -1, while the library or its entry point is missing.
void SqxLibInitFileList(const SqxLibrary& library, SqxFileList& list);
void SqxLibDoneFileList(const SqxLibrary& library, SqxFileList& list);
int32_t SqxLibAddFileList(const SqxLibrary& library, const std::string& fileName, SqxFileList& list);
int32_t SqxLibAddFiles(const SqxLibrary& library, const std::string& archiveName, SqxFileList& list,
                       SqxOptions& options, SqxProgressCallback callback, int32_t param);
int32_t SqxLibTestFiles(const SqxLibrary& library, const std::string& archiveName, SqxProgressCallback callback,
                        int32_t param);

// Loads the library for the life of the object and frees it at the end, whatever ends the run.
class LoadedSqxLibrary {
public:
    explicit LoadedSqxLibrary(const std::string& path = {}) { loaded_ = LoadSqxLibrary(library_, path) == 0; }
    ~LoadedSqxLibrary() { UnloadSqxLibrary(library_); }
    LoadedSqxLibrary(const LoadedSqxLibrary&) = delete;
    LoadedSqxLibrary& operator=(const LoadedSqxLibrary&) = delete;

    bool Loaded() const { return loaded_; }
    const SqxLibrary& Get() const { return library_; }

private:
    SqxLibrary library_;
    bool loaded_ = false;
};

}  // namespace tf
