// The library's exports: the only symbols visible outside it.
#include <cstdint>
#include <string>

#include "services/version_info.h"
#include "tf_version.h"
#include "viewer/showfiles.h"
#include "viewer/viewer_services.h"

// The record the program's system information reads from the file without loading it.
TF_DEFINE_VERSION_RECORD(2u);

extern "C" {

// Language 1 German, any other English; Path is the file's name as bytes, owned by the caller.
__attribute__((visibility("default"))) void Showfiles(int32_t language, const char* path) noexcept {
    try {
        if (!path)
            return;
        const std::string copied(path);
        pellucor::ViewerMessageBox messages;
        pellucor::ViewerDesktopShell shell;
        pellucor::ShowFile(language, copied, messages, shell, pellucor::HostProgramFolder());
    } catch (...) {
    }
}

__attribute__((visibility("default"))) const char* PellucorVersion() noexcept {
    return pellucor::LibraryVersionText();
}

}  // extern "C"
