#pragma once
#include <cstdint>
#include <optional>
#include <string>

class QWidget;

namespace tf {

class FileLayer;
class MessageService;
class ResultTree;
class SystemRestore;
class Trash;

// What the delete and the move dialogs need of the result window and of the program: the result
// window's tree and routines, the preference that asks before actions, help, boxes, restore points
// and the file layer. The program implements it; tests fake it.
class FileActionHost {
public:
    virtual ~FileActionHost() = default;

    virtual ResultTree& Tree() = 0;
    // Tres_dlg::CountCheckedFiles, DisableFileNode and UpdateSelectionInfo.
    virtual int32_t CountCheckedFiles() = 0;
    virtual void DisableFileNode(const std::string& path) = 0;
    virtual void UpdateSelectionInfo(int32_t stepNo) = 0;
    // The preference "confirmdelete": ask before files are deleted, wiped, moved or renamed.
    virtual bool ConfirmFileActions() = 0;
    virtual void ShowHelpTopic(QWidget* window, int topic) = 0;
    virtual MessageService& Messages() = 0;
    virtual SystemRestore& Restore() = 0;
    virtual FileLayer& Files() = 0;
};

class TfilemanHost : public FileActionHost {
public:
    virtual Trash& RecycleBin() = 0;
    // The archive dialog, shown modeless and centred over Over.
    virtual void ShowArchiveDialog(QWidget* over) = 0;
};

class TmoveHost : public FileActionHost {
public:
    // The result window's folder chooser (Tres_dlg::BrowseFolder): an existing folder as the bytes of
    // its path, or nullopt when none was chosen.
    virtual std::optional<std::string> BrowseFolder(QWidget* parent) = 0;
    // A line of text, preset with Preset (UTF-8); nullopt on Cancel.
    virtual std::optional<std::string> InputBox(QWidget* parent, const std::string& caption, const std::string& prompt,
                                                const std::string& preset) = 0;
};

}  // namespace tf
