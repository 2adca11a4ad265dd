/*
 * Calls two functions of a viewer library that is looked up at run time: one shows a file, the
 * other reports a version. Both calls build the full path, load, resolve the name, call and
 * release. ShowInViewer reports failure with a message box, while Version just returns an empty
 * text.
 */
#include "results/viewer_library.h"

#include <QFile>
#include <QLibrary>
#include <cstdint>

#include "platform/message_service.h"
#include "services/dialog_texts.h"
#include "services/language.h"

namespace tf {

namespace {

using ShowfilesProc = void (*)(int32_t language, const char* path);
using VersionProc = const char* (*)();

// By full path only: a bare name would let the library search path choose which file runs.
void Prepare(QLibrary& library, const std::string& path) {
    library.setFileName(QFile::decodeName(QByteArray::fromStdString(path)));
    // Must be set before load, because it decides what the later unload does.
    library.setLoadHints(QLibrary::PreventUnloadHint);
}

}  // namespace

// Messages is kept by reference and must outlive this object.
ViewerLibrary::ViewerLibrary(std::string programFolder, MessageService& messages)
    : programFolder_(std::move(programFolder)), messages_(messages) {}

ViewerCallOutcome ViewerLibrary::ShowInViewer(int language, const std::string& path) {
    QLibrary library;
    Prepare(library, LibraryPath());
    // Stands unless the load succeeds, and is then replaced in both branches.
    ViewerCallOutcome outcome = ViewerCallOutcome::LibraryMissing;
    if (library.load()) {
        const auto showfiles = reinterpret_cast<ShowfilesProc>(library.resolve("Showfiles"));
        if (showfiles) {
            showfiles(language, path.c_str());
            outcome = ViewerCallOutcome::Shown;
        } else {
            outcome = ViewerCallOutcome::ExportMissing;
        }
        library.unload();
    }
    if (outcome != ViewerCallOutcome::Shown)
        MessageDlg(messages_, LangText("ID5057"), MsgKind::Error, ButtonSet(MsgButton::Ok));
    return outcome;
}

std::string ViewerLibrary::Version() const {
    QLibrary library;
    Prepare(library, LibraryPath());
    if (!library.load())
        return {};
    const auto version = reinterpret_cast<VersionProc>(library.resolve("PellucorVersion"));
    // The text is copied while the library is still loaded.
    std::string text = version ? std::string(version()) : std::string();
    library.unload();
    return text;
}

}  // namespace tf
