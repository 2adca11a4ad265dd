#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "fake_file_layer.h"
#include "fake_message_service.h"
#include "fake_system_restore.h"
#include "fake_trash.h"
#include "results/gui/file_action_host.h"
#include "results/result_tree.h"

namespace tf::test {

// The result window and the program as the file dialogs see them: a tree of its own, boxes,
// restore points, files and trash of the test, and answers from a script. Records what it is asked.
class FakeFileActionHost final : public TfilemanHost, public TmoveHost {
public:
    explicit FakeFileActionHost(const std::string& trashFolder) : trash(trashFolder) { restore.available = false; }

    ResultTree tree;
    FakeMessageService boxes;
    FakeSystemRestore restore;
    FakeFileLayer files;
    FakeTrash trash;
    bool confirm = true;
    std::deque<std::optional<std::string>> folders;  // BrowseFolder's answers; none left: nullopt
    std::deque<std::optional<std::string>> inputs;   // InputBox's answers; none left: nullopt
    std::vector<std::string> calls;                  // "help 10018", "archive", "summary 27810", "input <preset>"
    std::vector<std::string> disabled;               // paths given to DisableFileNode

    ResultTree& Tree() override { return tree; }
    int32_t CountCheckedFiles() override { return tree.CountCheckedFiles(); }
    void DisableFileNode(const std::string& path) override {
        disabled.push_back(path);
        tree.DisableFileNode(path);
    }
    void UpdateSelectionInfo(int32_t stepNo) override { calls.push_back("summary " + std::to_string(stepNo)); }
    bool ConfirmFileActions() override { return confirm; }
    void ShowHelpTopic(QWidget*, int topic) override { calls.push_back("help " + std::to_string(topic)); }
    MessageService& Messages() override { return boxes; }
    SystemRestore& Restore() override { return restore; }
    FileLayer& Files() override { return files; }
    Trash& RecycleBin() override { return trash; }
    void ShowArchiveDialog(QWidget*) override { calls.push_back("archive"); }
    std::optional<std::string> BrowseFolder(QWidget*) override { return Next(folders); }
    std::optional<std::string> InputBox(QWidget*, const std::string&, const std::string&,
                                        const std::string& preset) override {
        calls.push_back("input " + preset);
        return Next(inputs);
    }

private:
    static std::optional<std::string> Next(std::deque<std::optional<std::string>>& answers) {
        if (answers.empty())
            return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace tf::test
