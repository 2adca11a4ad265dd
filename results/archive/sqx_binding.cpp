/*
 * Loads the archiver library at run time and forwards calls to it through a record of function
 * pointers. LoadSqxLibrary either fills the whole record or leaves it empty, and the wrappers
 * check the record before each call. A record therefore has to be loaded before its wrappers have
 * any effect, and unloaded when the work is done.
 */
#include "results/archive/sqx_binding.h"

#include <dlfcn.h>

#include "services/qkutils.h"

namespace tf {

namespace {

// F is taken from the slot, so the pointer gets the type declared in the record; dlsym itself
// checks only the name, not the signature.
template <typename F>
bool Resolve(void* module, const char* name, F& slot) {
    slot = reinterpret_cast<F>(::dlsym(module, name));
    return slot != nullptr;
}

}  // namespace

int LoadSqxLibrary(SqxLibrary& library, const std::string& path) {
    // The old handle is overwritten without being closed, so a record that is still loaded must go
    // through UnloadSqxLibrary first.
    library = SqxLibrary{};
    std::string file = path;
    if (file.empty()) {
        const std::string folder = GetProgramDir();
        if (folder.empty())
            return -1;
        // Joined without a separator, so the folder has to end in "/".
        file = folder + kSqxLibraryFile;
    }
    // A name without a folder would send dlopen through the library search path.
    if (file.find('/') == std::string::npos)
        file = "./" + file;
    // RTLD_NOW makes unresolved functions fail here and not in the middle of packing; RTLD_LOCAL
    // keeps the library's symbols out of the lookup for libraries loaded later.
    library.Module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library.Module)
        return -1;
    void* m = library.Module;
    // The single & evaluates every call, where && would stop at the first missing name.
    const bool all = Resolve(m, "SqxInitFileList", library.SqxInitFileList) &
                     Resolve(m, "SqxDoneFileList", library.SqxDoneFileList) &
                     Resolve(m, "SqxAddFileList", library.SqxAddFileList) &
                     Resolve(m, "SqxInitArcFileList", library.SqxInitArcFileList) &
                     Resolve(m, "SqxDoneArcFileList", library.SqxDoneArcFileList) &
                     Resolve(m, "SqxAddArchiveComment", library.SqxAddArchiveComment) &
                     Resolve(m, "SqxAddFileComments", library.SqxAddFileComments) &
                     Resolve(m, "SqxAddFiles", library.SqxAddFiles) &
                     Resolve(m, "SqxExtractFiles", library.SqxExtractFiles) &
                     Resolve(m, "SqxTestFiles", library.SqxTestFiles) &
                     Resolve(m, "SqxDeleteFiles", library.SqxDeleteFiles) &
                     Resolve(m, "SqxListFiles", library.SqxListFiles) &
                     Resolve(m, "SqxRepairFiles", library.SqxRepairFiles);
    if (!all) {
        UnloadSqxLibrary(library);
        return -1;
    }
    return 0;
}

void UnloadSqxLibrary(SqxLibrary& library) {
    if (library.Module)
        ::dlclose(library.Module);
    // The pointers lead into unmapped code once the module is gone; emptying the record makes the
    // wrappers refuse and a second unload do nothing.
    library = SqxLibrary{};
}

// Without the library the list stays exactly as the caller passed it, and nothing reports that.
void SqxLibInitFileList(const SqxLibrary& library, SqxFileList& list) {
    if (library.Module && library.SqxInitFileList)
        library.SqxInitFileList(&list);
}

void SqxLibDoneFileList(const SqxLibrary& library, SqxFileList& list) {
    if (library.Module && library.SqxDoneFileList)
        library.SqxDoneFileList(&list);
}

int32_t SqxLibAddFileList(const SqxLibrary& library, const std::string& fileName, SqxFileList& list) {
    if (!library.Module || !library.SqxAddFileList)
        return -1;
    return library.SqxAddFileList(fileName.c_str(), &list);
}

int32_t SqxLibAddFiles(const SqxLibrary& library, const std::string& archiveName, SqxFileList& list,
                       SqxOptions& options, SqxProgressCallback callback, int32_t param) {
    if (!library.Module || !library.SqxAddFiles)
        return -1;
    return library.SqxAddFiles(archiveName.c_str(), &list, &options, callback, param);
}

int32_t SqxLibTestFiles(const SqxLibrary& library, const std::string& archiveName, SqxProgressCallback callback,
                        int32_t param) {
    if (!library.Module || !library.SqxTestFiles)
        return -1;
    return library.SqxTestFiles(archiveName.c_str(), callback, param);
}

}  // namespace tf
