#pragma once
#include <string>

namespace tf {

class MessageService;

// The viewer library's file name in the program folder.
inline constexpr const char* ViewerLibraryFileName = "libpellucor.so";

enum class ViewerCallOutcome { Shown, LibraryMissing, ExportMissing };

// The program's side of the viewer library: loaded by its full path from the program folder for
// each preview and released after it. Qt code must never be unmapped, so the release leaves the
// library mapped. A missing library or export shows the language text ID5057 as an error box.
class ViewerLibrary {
public:
    // ProgramFolder with a trailing "/"; Messages shows the box for a missing library or export.
    ViewerLibrary(std::string programFolder, MessageService& messages);

    // Showfiles(Language, Path): returns when the viewer window has closed.
    ViewerCallOutcome ShowInViewer(int language, const std::string& path);
    // The version the library reports; empty when the library or its version export is missing.
    std::string Version() const;

    std::string LibraryPath() const { return programFolder_ + ViewerLibraryFileName; }

private:
    std::string programFolder_;
    MessageService& messages_;
};

}  // namespace tf
