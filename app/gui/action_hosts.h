#pragma once
#include "results/gui/file_action_host.h"

namespace tf {

class ProgramBlock;

// What the delete and the move dialog need of the program, answered by the program. One adapter
// per dialog, as each dialog's host is a file-action host of its own.
template <class Base>
class FileActionHostOf : public Base {
public:
    explicit FileActionHostOf(ProgramBlock& program) : program_(program) {}

    ResultTree& Tree() override;
    int32_t CountCheckedFiles() override;
    void DisableFileNode(const std::string& path) override;
    void UpdateSelectionInfo(int32_t stepNo) override;
    bool ConfirmFileActions() override;
    void ShowHelpTopic(QWidget* window, int topic) override;
    MessageService& Messages() override;
    SystemRestore& Restore() override;
    FileLayer& Files() override;

protected:
    ProgramBlock& program_;
};

class DeleteDialogHost final : public FileActionHostOf<TfilemanHost> {
public:
    using FileActionHostOf::FileActionHostOf;
    Trash& RecycleBin() override;
    void ShowArchiveDialog(QWidget* over) override;
};

class MoveDialogHost final : public FileActionHostOf<TmoveHost> {
public:
    using FileActionHostOf::FileActionHostOf;
    std::optional<std::string> BrowseFolder(QWidget* parent) override;
    std::optional<std::string> InputBox(QWidget* parent, const std::string& caption, const std::string& prompt,
                                        const std::string& preset) override;
};

}  // namespace tf
