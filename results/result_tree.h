#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/search/folder_table.h"
#include "app/search/records.h"
#include "app/search/search_result.h"

namespace tf {

struct SearchResult;

// Check types and check states as the saved tree stores them.
inline constexpr uint8_t kCheckTypeNone = 0;
inline constexpr uint8_t kCheckTypeCheckBox = 2;
inline constexpr uint8_t kUnchecked = 0;
inline constexpr uint8_t kChecked = 2;

// Node state bits as the saved tree stores them.
enum NodeStateBit : uint16_t {
    NodeInitialized = 0x0001,
    NodeDisabled = 0x0008,
    NodeExpanded = 0x0020,
    NodeHasChildren = 0x0040,
    NodeVisible = 0x0080,
    NodeSelected = 0x0100,
};

inline constexpr uint32_t kDefaultNodeHeight = 18;
inline constexpr uint8_t kDefaultNodeAlign = 50;

// One node: its own copy of the record and the marks the saved tree keeps.
struct TreeNode {
    Datei Data;
    uint32_t NodeHeight = kDefaultNodeHeight;
    uint16_t States = NodeInitialized | NodeVisible;
    uint8_t Align = kDefaultNodeAlign;
    uint8_t CheckState = kUnchecked;
    uint8_t CheckType = kCheckTypeNone;

    bool Disabled() const { return (States & NodeDisabled) != 0; }
    bool Expanded() const { return (States & NodeExpanded) != 0; }
};

// A top-level node and its children. The tree has two levels: a child never has children.
struct TreeGroup {
    TreeNode Node;
    std::vector<TreeNode> Children;
};

// Where a node stands: its top-level row, and for a child its row below that node.
struct NodeRef {
    int32_t Group = -1;
    int32_t File = -1;  // -1: the top-level node itself

    bool Valid() const { return Group >= 0; }
    int Level() const { return File < 0 ? 0 : 1; }
    bool operator==(const NodeRef&) const = default;
    auto operator<=>(const NodeRef&) const = default;
};
inline constexpr NodeRef kNoNode{};

// What the tree tells its view. Changes made inside an update block are told when the outermost
// block ends: one reset when nodes were added, removed or reordered, else one range per run of
// neighbouring changed rows.
class ResultTreeListener {
public:
    virtual ~ResultTreeListener() = default;
    // Before the first change of the structure; TreeReset follows.
    virtual void TreeAboutToReset() = 0;
    virtual void TreeReset() = 0;
    // Rows First..Last below Parent changed (Parent -1: top-level rows).
    virtual void RowsChanged(int32_t parent, int32_t first, int32_t last) = 0;
};

// The nodes of the result window. Records resolve their folders against the folder table the tree
// was filled with, so a later search cannot make them point at other files.
class ResultTree {
public:
    ResultTree();
    ~ResultTree();
    ResultTree(const ResultTree&) = delete;
    ResultTree& operator=(const ResultTree&) = delete;

    void SetListener(ResultTreeListener* listener) { listener_ = listener; }

    // ---- structure
    void Clear();
    // A new top-level node (Parent none) or a child of a top-level node, with only Data's checksum
    // and no check box. None when it cannot be added (a child of a child).
    NodeRef AddGroupNode(NodeRef parent, const Datei& data);
    // A child of Parent (at the top level when Parent is none) with a full copy of Data and a check box.
    NodeRef AddFileNode(NodeRef parent, const Datei& data);
    // Puts loaded nodes and their folder table in place of everything.
    void Replace(std::vector<TreeGroup> groups, std::shared_ptr<const FolderTable> folders);
    void SetFolders(std::shared_ptr<const FolderTable> folders);
    const std::shared_ptr<const FolderTable>& Folders() const { return folders_; }
    // How the result in the tree was made: by its search, or what a loaded result stands for.
    const SearchFacts& Facts() const { return facts_; }
    void SetFacts(SearchFacts facts) { facts_ = std::move(facts); }

    int32_t GroupCount() const { return static_cast<int32_t>(groups_.size()); }
    int32_t ChildCount(int32_t group) const;
    // Every node, top-level and children.
    int64_t NodeCount() const;
    const std::vector<TreeGroup>& Groups() const { return groups_; }
    const TreeNode* Node(NodeRef ref) const;
    // The next node in tree order (depth first), or none after the last.
    NodeRef Next(NodeRef ref) const;
    NodeRef First() const { return groups_.empty() ? kNoNode : NodeRef{0, -1}; }
    // Grows with every change of the structure, so that a long walk can see the tree was replaced.
    uint64_t Generation() const { return generation_; }

    // ---- update blocks
    void BeginUpdate();
    // The outermost end sorts the tree when nodes were added and tells the listener.
    void EndUpdate();
    bool Updating() const { return updateDepth_ > 0; }

    // ---- folders and marks
    // The folder path of the node's record; empty when its index does not resolve.
    std::string FolderPath(const TreeNode& node) const;
    std::string FolderPath(NodeRef ref) const;
    // Folder path plus name; empty when the folder does not resolve.
    std::string FullPath(NodeRef ref) const;
    // A file node (level 1), enabled, with a check box, whose folder resolves: what actions may touch.
    bool IsCandidate(NodeRef ref) const;
    // A candidate whose check state is 2.
    bool IsMarked(NodeRef ref) const;

    // Written straight into the node: no check event, nothing propagated to parent or children.
    void SetCheckState(NodeRef ref, uint8_t state);
    // 2 becomes 0, anything else 2.
    void ToggleCheckState(NodeRef ref);
    // Keeps the view's expansion and selection with the nodes; tells nobody (the view knows).
    void SetStateBit(NodeRef ref, uint16_t bit, bool on);
    void ExpandAll();

    // Disables every candidate whose folder path plus name equals Path byte for byte and takes its check box.
    void DisableFileNode(const std::string& path);
    // The same for every candidate whose folder lies in Folder or below (a prefix test on the folder
    // path, with Folder taken with a trailing "/"). An empty Folder matches nothing.
    void DisableFolderNodes(const std::string& folder);

    int32_t CountCheckedFiles() const;
    int64_t CountSizes() const;

    // Sorts every level by folder path (caseless, locale-aware, stable). Normally run by EndUpdate.
    void Sort();

private:
    struct ActionIndex;

    TreeNode* MutableNode(NodeRef ref);
    NodeRef Insert(NodeRef parent, TreeNode node);
    void StructureChanging();
    void NodeChanged(NodeRef ref);
    void Flush();
    std::vector<int32_t> FolderRanks() const;
    ActionIndex& Index();
    void DisableNode(NodeRef ref);

    std::vector<TreeGroup> groups_;
    int64_t childCount_ = 0;
    std::shared_ptr<const FolderTable> folders_;
    SearchFacts facts_;
    ResultTreeListener* listener_ = nullptr;
    int updateDepth_ = 0;
    bool structureChanged_ = false;
    bool needsSort_ = false;
    std::vector<NodeRef> changed_;
    std::unique_ptr<ActionIndex> index_;
    uint64_t generation_ = 0;
};

// Opens an update block for its life.
class TreeUpdateBlock {
public:
    explicit TreeUpdateBlock(ResultTree& tree) : tree_(tree) { tree_.BeginUpdate(); }
    ~TreeUpdateBlock() { tree_.EndUpdate(); }
    TreeUpdateBlock(const TreeUpdateBlock&) = delete;
    TreeUpdateBlock& operator=(const TreeUpdateBlock&) = delete;

private:
    ResultTree& tree_;
};

// Fills the tree from a finished search: one top-level node per group in order, its files below
// in order, every node expanded, then the tree's sort. The tree keeps the search's folder table
// and its facts.
void FillFromSearchResult(ResultTree& tree, const SearchResult& result);

}  // namespace tf
