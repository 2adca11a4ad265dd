/*
 * Passes the requests of the delete and move dialogs on to the program's windows or shared
 * services and keeps no state beyond the reference to the program. The shared answers sit in one
 * template for both dialogs; the two final classes add what only one dialog asks for. The result
 * window is fetched anew at each call.
 */
#include "app/gui/action_hosts.h"

#include "app/gui/job_dialogs.h"
#include "app/gui/program_block.h"
#include "platform/file_layer.h"
#include "platform/message_service.h"
#include "services/help.h"
#include "services/inis.h"
#include "services/restore_points.h"

namespace tf {

template <class Base>
ResultTree& FileActionHostOf<Base>::Tree() { return program_.ResultWindow().Tree(); }
template <class Base>
int32_t FileActionHostOf<Base>::CountCheckedFiles() { return program_.ResultWindow().CountCheckedFiles(); }
template <class Base>
void FileActionHostOf<Base>::DisableFileNode(const std::string& path) { program_.ResultWindow().DisableFileNode(path); }
template <class Base>
void FileActionHostOf<Base>::UpdateSelectionInfo(int32_t stepNo) { program_.ResultWindow().UpdateSelectionInfo(stepNo); }
// The preference is loaded at each call, so a change saved meanwhile counts.
template <class Base>
bool FileActionHostOf<Base>::ConfirmFileActions() { return LoadPreferences().ConfirmDelete; }
// Without tf:: the name would find this member, which takes two arguments, and not compile.
template <class Base>
void FileActionHostOf<Base>::ShowHelpTopic(QWidget*, int topic) { tf::ShowHelpTopic(topic); }
template <class Base>
MessageService& FileActionHostOf<Base>::Messages() { return AppMessageService(); }
template <class Base>
SystemRestore& FileActionHostOf<Base>::Restore() { return AppSystemRestore(); }
template <class Base>
FileLayer& FileActionHostOf<Base>::Files() { return SystemFileLayer(); }

// The template bodies are in this source file, so each Base needs its instantiation here or
// linking fails.
template class FileActionHostOf<TfilemanHost>;
template class FileActionHostOf<TmoveHost>;

Trash& DeleteDialogHost::RecycleBin() { return program_.RecycleBin(); }
void DeleteDialogHost::ShowArchiveDialog(QWidget* over) { program_.ArchiveWindow().ShowCenteredOver(over); }

std::optional<std::string> MoveDialogHost::BrowseFolder(QWidget*) {
    const std::string folder = program_.ResultWindow().Selection().BrowseFolder();
    // An empty folder counts as no choice.
    if (folder.empty())
        return std::nullopt;
    return folder;
}

std::optional<std::string> MoveDialogHost::InputBox(QWidget* parent, const std::string& caption,
                                                    const std::string& prompt, const std::string& preset) {
    return AskLine(parent, caption, prompt, preset);
}

}  // namespace tf
