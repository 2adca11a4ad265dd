#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/search/folder_table.h"
#include "results/file_actions.h"
#include "results/result_tree.h"
#include "test_env.h"

namespace tf::test {

// Files in a temporary folder and a result tree over them, every record stamped as the search stamps
// it, so that the file actions can be run against real files.
class ActionTree {
public:
    explicit ActionTree(ResultTree& tree);

    // Writes Relative (below the folder) with Content and adds it as a checked (or unchecked) file
    // node to group Group, made on first use. Gives the full path.
    std::string Add(const std::string& relative, const std::string& content, bool checked = true, int group = 0);
    // The node of Path; none when no node has it.
    NodeRef RefOf(const std::string& path) const;
    // The node of Path was handled: disabled and without a check box.
    bool Handled(const std::string& path) const;
    // Forgets the identity of every record, as a saved result loaded from disk has none.
    void DropStamps();

    const TempDir& dir() const { return dir_; }
    std::string folder() const { return dir_.folder(); }

private:
    TempDir dir_;
    ResultTree& tree_;
    std::shared_ptr<FolderTable> folders_ = std::make_shared<FolderTable>();
};

// A run as a window runs it, without the window: handled nodes are disabled; the run stops once
// StopAfter files were dealt with; OnContinue runs before each file.
struct TreeProgress final : ActionProgress {
    explicit TreeProgress(ResultTree& t) : tree(t) {}
    ResultTree& tree;
    size_t stopAfter = SIZE_MAX;
    size_t done = 0;
    std::function<void()> onContinue;
    bool Continue() override {
        if (onContinue)
            onContinue();
        return done < stopAfter;
    }
    void Advanced(size_t d, size_t) override { done = d; }
    void Handled(const MarkedFile& file) override { tree.DisableFileNode(file.Path); }
};


}  // namespace tf::test
