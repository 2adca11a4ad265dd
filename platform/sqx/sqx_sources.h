#pragma once
// The libzip sources of the archiver library: the archive file itself and one packed file.
#include <sys/types.h>
#include <zip.h>

#include <cstdint>
#include <string>

#include "platform/sqx/sqx_common.h"

namespace sqx {

// What the sources of the packed files of one run share: the callback and the first failure a
// source saw, which says more than the error libzip passes on after it.
struct PackContext {
    Reporter* Report = nullptr;
    int32_t FirstFailure = kSqxOk;
    void Fail(int32_t code) {
        if (FirstFailure == kSqxOk)
            FirstFailure = code;
    }
};

// The archive at Path, read in place and written as a new file beside it that replaces it only
// when libzip commits, so a failed or stopped run leaves the old archive as it was. Prefix (the
// self-extractor's script) goes in front of the ZIP data; libzip takes its offsets from this
// source, so they count the prefix and the result is a ZIP file that standard readers open as it is.
zip_source_t* CreateArchiveSource(const std::string& path, const std::string& prefix, mode_t newMode,
                                  zip_error_t* error);

// One file to pack, opened without following a symbolic link and only when it is a regular
// file; tells the callback its progress and when it was read whole. Stops when the callback says so.
zip_source_t* CreateEntrySource(zip_t* archive, const std::string& path, const std::string& entryName,
                                PackContext& context);

}  // namespace sqx
