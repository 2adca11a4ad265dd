/*
 * Puts real files on disk and mirrors them as nodes in the caller's result tree. Add writes a
 * file, fills its record from lstat and hangs it under its group; RefOf finds nodes again by full
 * path, which Add and Handled rely on. Records name their folder by an index into a table shared
 * with the tree.
 */
#include "action_tree.h"

#include "platform/file_reader.h"

#include <stdexcept>
#include <sys/stat.h>

#include "services/atomic_file.h"

namespace tf::test {

ActionTree::ActionTree(ResultTree& tree) : tree_(tree) {
    folders_->Reset(4);
    tree_.SetFolders(folders_);
}

std::string ActionTree::Add(const std::string& relative, const std::string& content, bool checked, int group) {
    const std::string path = dir_.write(relative, content);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        throw std::runtime_error("cannot stat " + path);
    // The slash stays with the folder: "/t/a/b.txt" splits into "b.txt" and "/t/a/".
    const size_t slash = path.rfind('/');
    Datei record;
    record.Name = path.substr(slash + 1);
    record.FolderIndex = folders_->RegisterFolder(path.substr(0, slash + 1));
    record.Size = st.st_size;
    record.Checksum = "C" + std::to_string(group);
    record.Date = 40000;
    record.Stamp = FileStamp{true, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                             st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    // Groups are addressed by position, so the missing ones before the wanted group are made too:
    // group 2 in an empty tree adds C0, C1 and C2.
    while (tree_.GroupCount() <= group) {
        Datei head;
        head.Checksum = "C" + std::to_string(tree_.GroupCount());
        tree_.AddGroupNode(kNoNode, head);
    }
    tree_.AddFileNode(NodeRef{group, -1}, record);
    tree_.SetCheckState(RefOf(path), checked ? kChecked : kUnchecked);
    return path;
}

NodeRef ActionTree::RefOf(const std::string& path) const {
    // Level 1 holds the file nodes; group heads are skipped.
    for (NodeRef ref = tree_.First(); ref.Valid(); ref = tree_.Next(ref))
        if (ref.Level() == 1 && tree_.FullPath(ref) == path)
            return ref;
    return kNoNode;
}

bool ActionTree::Handled(const std::string& path) const {
    const TreeNode* n = tree_.Node(RefOf(path));
    return n && n->Disabled() && n->CheckType == kCheckTypeNone;
}

void ActionTree::DropStamps() {
    // The stamps are cleared in a copy, which then replaces the tree's groups. Passing the same
    // folder table keeps the records' folder indexes valid.
    std::vector<TreeGroup> groups = tree_.Groups();
    for (auto& g : groups)
        for (auto& c : g.Children)
            c.Data.Stamp = FileStamp{};
    tree_.Replace(std::move(groups), folders_);
}

}  // namespace tf::test
