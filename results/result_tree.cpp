/*
 * Keeps a two-level tree of file nodes below top-level nodes, and gathers all edits made in an
 * update block into one notification. An edit opens a TreeUpdateBlock and records itself through
 * StructureChanging or NodeChanged; when the outermost block closes, Flush sorts if needed and
 * tells the listener. The order comes from FolderRanks, which turns folder paths into integers so
 * that sorting compares no strings. Disabling goes through an index of node positions, built on
 * demand and dropped on a structure change or at the end of the block. A NodeRef is a position
 * too, so it goes stale when rows move.
 */
#include "results/result_tree.h"

#include <QCollator>
#include <QFile>
#include <QLocale>
#include <algorithm>

#include "app/search/grouping.h"
#include "platform/folder_path.h"

namespace tf {

// Built at most once per outermost update block (one file action), so that an action that disables
// n files costs one walk of the tree and n look-ups, not n walks.
struct ResultTree::ActionIndex {
    // Open addressing over (folder slot, name): one flat array, so that building it for 300,000
    // files costs a few milliseconds where a node-based hash map costs its allocations.
    struct Entry {
        // The full hash is kept so that a probe can pass over most other entries without touching
        // their nodes' strings.
        uint64_t Hash = 0;
        NodeRef Ref;
    };
    // The look-up masks off the low bits only, so the shifts fold the high bits down into them. A
    // collision costs one more comparison and no wrong match, because the caller still compares
    // slot and name.
    static uint64_t HashOf(int32_t slot, std::string_view name) {
        uint64_t h = std::hash<std::string_view>()(name) ^ (static_cast<uint64_t>(static_cast<uint32_t>(slot)) * 0x9E3779B97F4A7C15ull);
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        return h ^ (h >> 32);
    }

    // Two flags, so that an action that names only files never pays for the lists by folder, and
    // the other way round.
    bool ByNameBuilt = false;
    bool BySlotBuilt = false;
    std::vector<Entry> ByName;  // a power of two long, at most half full; an empty entry has no Ref
    std::vector<std::vector<NodeRef>> BySlot;  // candidates by folder slot
    // Slots with at least one candidate, each entered once, so that a folder test skips the slots
    // no candidate uses.
    std::vector<int32_t> UsedSlots;
};

namespace {

// With no folder table the ranks are empty and every node gets -1; all nodes then compare equal
// and a stable sort leaves them as they stand.
int32_t RankOf(const std::vector<int32_t>& ranks, const TreeNode& n) {
    const int32_t i = n.Data.FolderIndex;
    return i >= 0 && i < static_cast<int32_t>(ranks.size()) ? ranks[static_cast<size_t>(i)] : -1;
}

}  // namespace

// Constructor and destructor are defined here because ActionIndex is complete only in this file,
// and unique_ptr cannot delete a type that is merely declared.
ResultTree::ResultTree() = default;
ResultTree::~ResultTree() = default;

// ---- structure -------------------------------------------------------------------------------

void ResultTree::StructureChanging() {
    // Call this before touching the nodes, with an update block open: the listener must hear of
    // the reset while the old rows still stand, and Flush sends the matching TreeReset. The index
    // and the changed list hold positions, which the coming change may shift. Repeated calls raise
    // the generation each time but announce the reset once.
    index_.reset();
    changed_.clear();
    ++generation_;
    if (!structureChanged_) {
        structureChanged_ = true;
        if (listener_)
            listener_->TreeAboutToReset();
    }
}

// Drops the nodes only; the folder table and the facts stay until they are set anew.
void ResultTree::Clear() {
    TreeUpdateBlock block(*this);
    StructureChanging();
    groups_.clear();
    childCount_ = 0;
}

NodeRef ResultTree::AddGroupNode(NodeRef parent, const Datei& data) {
    TreeNode node;
    node.Data.Checksum = data.Checksum;
    return Insert(parent, std::move(node));
}

NodeRef ResultTree::AddFileNode(NodeRef parent, const Datei& data) {
    TreeNode node;
    node.Data = data;
    node.CheckType = kCheckTypeCheckBox;
    return Insert(parent, std::move(node));
}

NodeRef ResultTree::Insert(NodeRef parent, TreeNode node) {
    // Refused before anything is announced, so a failed insert causes no reset and leaves the
    // generation alone.
    if (parent.Valid() && (parent.Level() != 0 || parent.Group >= GroupCount()))
        return kNoNode;
    // Inside a block the whole tree is sorted at its end; a single node added outside one goes
    // straight to its sorted place among its siblings (after those that compare equal).
    const bool single = !Updating();
    // Opened only after Updating() was read above, since the block itself makes it true.
    TreeUpdateBlock block(*this);
    StructureChanging();
    if (!parent.Valid()) {
        groups_.push_back(TreeGroup{std::move(node), {}});
        int32_t row = GroupCount() - 1;
        if (single) {
            const auto ranks = FolderRanks();
            const int32_t rank = RankOf(ranks, groups_.back().Node);
            // Searches the siblings without the new last element, and relies on them being sorted
            // already. With ranks 0, 2, 2, 5 and a new node of rank 2 the search stops at the 5,
            // so the row is 3 and the rotation moves the 5 to row 4.
            const auto at = std::upper_bound(groups_.begin(), groups_.end() - 1, rank,
                                             [&](int32_t r, const TreeGroup& g) { return r < RankOf(ranks, g.Node); });
            row = static_cast<int32_t>(at - groups_.begin());
            std::rotate(at, groups_.end() - 1, groups_.end());
        } else {
            needsSort_ = true;
        }
        // Inside an outer block this is the row at the end of the list. It serves as a parent
        // until the block closes, when the sort may move the node.
        return NodeRef{row, -1};
    }
    auto& group = groups_[static_cast<size_t>(parent.Group)];
    group.Node.States |= NodeHasChildren;
    auto& children = group.Children;
    children.push_back(std::move(node));
    ++childCount_;
    int32_t row = static_cast<int32_t>(children.size()) - 1;
    if (single) {
        const auto ranks = FolderRanks();
        const int32_t rank = RankOf(ranks, children.back());
        const auto at = std::upper_bound(children.begin(), children.end() - 1, rank,
                                         [&](int32_t r, const TreeNode& n) { return r < RankOf(ranks, n); });
        row = static_cast<int32_t>(at - children.begin());
        std::rotate(at, children.end() - 1, children.end());
    } else {
        needsSort_ = true;
    }
    return NodeRef{parent.Group, row};
}

void ResultTree::Replace(std::vector<TreeGroup> groups, std::shared_ptr<const FolderTable> folders) {
    TreeUpdateBlock block(*this);
    StructureChanging();
    needsSort_ = true;
    groups_ = std::move(groups);
    folders_ = std::move(folders);
    childCount_ = 0;
    // NodeCount reads this counter instead of walking the tree, so it must be taken afresh from
    // the new vectors.
    for (const auto& g : groups_)
        childCount_ += static_cast<int64_t>(g.Children.size());
}

void ResultTree::SetFolders(std::shared_ptr<const FolderTable> folders) {
    TreeUpdateBlock block(*this);
    StructureChanging();  // every folder cell and the order may change
    needsSort_ = true;
    folders_ = std::move(folders);
}

int32_t ResultTree::ChildCount(int32_t group) const {
    if (group < 0 || group >= GroupCount())
        return 0;
    return static_cast<int32_t>(groups_[static_cast<size_t>(group)].Children.size());
}

int64_t ResultTree::NodeCount() const { return static_cast<int64_t>(groups_.size()) + childCount_; }

// Any negative File means the top-level node. The pointer goes into a vector, so it holds only
// until the structure next changes.
const TreeNode* ResultTree::Node(NodeRef ref) const {
    if (ref.Group < 0 || ref.Group >= GroupCount())
        return nullptr;
    const auto& group = groups_[static_cast<size_t>(ref.Group)];
    if (ref.File < 0)
        return &group.Node;
    if (ref.File >= static_cast<int32_t>(group.Children.size()))
        return nullptr;
    return &group.Children[static_cast<size_t>(ref.File)];
}

TreeNode* ResultTree::MutableNode(NodeRef ref) { return const_cast<TreeNode*>(Node(ref)); }

NodeRef ResultTree::Next(NodeRef ref) const {
    if (!Node(ref))
        return kNoNode;
    // File is -1 on a top-level node, so adding one gives its first child. With two children in
    // group 0 the walk runs {0,-1}, {0,0}, {0,1}, {1,-1}.
    const int32_t next = ref.File + 1;
    if (next < ChildCount(ref.Group))
        return NodeRef{ref.Group, next};
    return ref.Group + 1 < GroupCount() ? NodeRef{ref.Group + 1, -1} : kNoNode;
}

// ---- update blocks ---------------------------------------------------------------------------

void ResultTree::BeginUpdate() { ++updateDepth_; }

void ResultTree::EndUpdate() {
    // An end without a begin is ignored, so the depth cannot fall below zero.
    if (updateDepth_ <= 0)
        return;
    if (--updateDepth_ == 0)
        Flush();
}

void ResultTree::NodeChanged(NodeRef ref) {
    // Once the structure has changed, the reset covers every row, and single positions would no
    // longer be reliable.
    if (!structureChanged_)
        changed_.push_back(ref);
}

void ResultTree::Flush() {
    // The ranks are computed once and serve both levels. When only the order changes,
    // StructureChanging announces the reset here, just before the first level is moved.
    if (needsSort_) {
        needsSort_ = false;
        const std::vector<int32_t> ranks = FolderRanks();
        const auto rankOf = [&ranks](const TreeNode& n) { return RankOf(ranks, n); };
        const auto byGroupRank = [&](const TreeGroup& a, const TreeGroup& b) { return rankOf(a.Node) < rankOf(b.Node); };
        const auto byRank = [&](const TreeNode& a, const TreeNode& b) { return rankOf(a) < rankOf(b); };
        // A stable sort of a sorted level changes nothing, so only unsorted levels count as changed.
        if (!std::is_sorted(groups_.begin(), groups_.end(), byGroupRank)) {
            StructureChanging();
            std::stable_sort(groups_.begin(), groups_.end(), byGroupRank);
        }
        for (auto& g : groups_) {
            if (!std::is_sorted(g.Children.begin(), g.Children.end(), byRank)) {
                StructureChanging();
                std::stable_sort(g.Children.begin(), g.Children.end(), byRank);
            }
        }
    }
    // Done on every path, before the listener is told, so that no index outlives its outermost
    // block.
    index_.reset();
    if (structureChanged_) {
        // Cleared before the call, so that a structure change the listener makes in TreeReset is
        // announced as a new one.
        structureChanged_ = false;
        changed_.clear();
        if (listener_)
            listener_->TreeReset();
        return;
    }
    if (changed_.empty())
        return;
    std::vector<NodeRef> changed;
    // Swapped out so that changes made from within a callback collect in a fresh list and not in
    // the one being walked.
    changed.swap(changed_);
    if (!listener_)
        return;
    // Orders by Group, then File, which brings neighbouring rows together. Duplicates must go,
    // because a repeated row is not last + 1 and would split a run.
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    // Top-level rows first, then the children of each top-level node, each as runs of neighbours.
    int32_t first = -1, last = -1;
    // Rows 2, 3, 4 and 7 are told as 2..4 and 7..7. A run is told when the next row does not
    // continue it, so the final one is told after the loop.
    for (const auto& r : changed) {
        if (r.File >= 0)
            continue;
        if (first >= 0 && r.Group == last + 1) {
            last = r.Group;
            continue;
        }
        if (first >= 0)
            listener_->RowsChanged(-1, first, last);
        first = last = r.Group;
    }
    if (first >= 0)
        listener_->RowsChanged(-1, first, last);
    int32_t parent = -1;
    first = last = -1;
    // A run ends at a change of parent as well: {1,4}, {1,5}, {2,6} give rows 4..5 below 1 and row
    // 6 below 2, though 6 follows 5.
    for (const auto& r : changed) {
        if (r.File < 0)
            continue;
        if (first >= 0 && r.Group == parent && r.File == last + 1) {
            last = r.File;
            continue;
        }
        if (first >= 0)
            listener_->RowsChanged(parent, first, last);
        parent = r.Group;
        first = last = r.File;
    }
    if (first >= 0)
        listener_->RowsChanged(parent, first, last);
}

void ResultTree::Sort() {
    // Outside a block the sort runs as this one closes; inside one it waits for the outermost end.
    TreeUpdateBlock block(*this);
    needsSort_ = true;
}

// A rank per folder slot that the nodes use, in the locale's caseless order; equal paths share a
// rank. A slot that does not resolve has rank -1, as an empty path sorts before every other.
std::vector<int32_t> ResultTree::FolderRanks() const {
    std::vector<int32_t> ranks;
    if (!folders_)
        return ranks;
    const auto& slotList = folders_->Slots();
    ranks.assign(slotList.size(), -1);
    // Sort keys are costly to build, so only slots that some node refers to get one.
    std::vector<char> used(slotList.size(), 0);
    const auto mark = [&](const TreeNode& n) {
        const int32_t i = n.Data.FolderIndex;
        if (i >= 0 && i < static_cast<int32_t>(slotList.size()) && !slotList[static_cast<size_t>(i)].Path.empty())
            used[static_cast<size_t>(i)] = 1;
    };
    for (const auto& g : groups_) {
        mark(g.Node);
        for (const auto& c : g.Children)
            mark(c);
    }
    struct Entry {
        int32_t Slot;
        QString Path;
        QCollatorSortKey Key;
    };
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The C locale's collator compares code points and heeds no case setting; fold the case there.
    const bool useKeys = collator.locale().language() != QLocale::C;
    std::vector<Entry> entries;
    for (size_t i = 0; i < slotList.size(); ++i) {
        if (!used[i])
            continue;
        QString path = QFile::decodeName(QByteArray::fromStdString(slotList[i].Path));
        // With the C locale the key is never compared, but QCollatorSortKey has no default
        // constructor, so the entry still needs one.
        QCollatorSortKey key = collator.sortKey(useKeys ? path : QString());
        entries.push_back(Entry{static_cast<int32_t>(i), std::move(path), std::move(key)});
    }
    const auto compare = [&](const Entry& a, const Entry& b) {
        return useKeys ? a.Key.compare(b.Key) : a.Path.compare(b.Path, Qt::CaseInsensitive);
    };
    // This sort need not be stable, since equal paths end up with the same rank anyway.
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) { return compare(a, b) < 0; });
    int32_t rank = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The rank rises only where the path differs from the one before: "/A/", "/a/", "/b/" get
        // 0, 0, 1.
        if (i == 0 || compare(entries[i - 1], entries[i]) != 0)
            ++rank;
        ranks[static_cast<size_t>(entries[i].Slot)] = rank;
    }
    return ranks;
}

// ---- folders and marks -----------------------------------------------------------------------

std::string ResultTree::FolderPath(const TreeNode& node) const {
    if (!folders_)
        return {};
    return folders_->FolderPath(node.Data.FolderIndex).value_or(std::string());
}

std::string ResultTree::FolderPath(NodeRef ref) const {
    const TreeNode* n = Node(ref);
    return n ? FolderPath(*n) : std::string();
}

std::string ResultTree::FullPath(NodeRef ref) const {
    const TreeNode* n = Node(ref);
    if (!n)
        return {};
    const std::string folder = FolderPath(*n);
    // No separator is put in, so the folder path has to end with its own "/", which is also how
    // DisableFileNode splits a path.
    return folder.empty() ? folder : folder + n->Data.Name;
}

namespace {

bool Resolves(const FolderTable* folders, int32_t index) {
    if (!folders || index < 0 || index >= folders->Length())
        return false;
    return !folders->Slots()[static_cast<size_t>(index)].Path.empty();
}

// Does not look at the level: IsCandidate adds that test, and the loops in this file pass children
// only. A true result also means that FolderIndex is a valid slot.
bool CandidateNode(const TreeNode& n, const FolderTable* folders) {
    return !n.Disabled() && n.CheckType == kCheckTypeCheckBox && Resolves(folders, n.Data.FolderIndex);
}

}  // namespace

bool ResultTree::IsCandidate(NodeRef ref) const {
    const TreeNode* n = Node(ref);
    return n && ref.Level() == 1 && CandidateNode(*n, folders_.get());
}

bool ResultTree::IsMarked(NodeRef ref) const {
    return IsCandidate(ref) && Node(ref)->CheckState == kChecked;
}

void ResultTree::SetCheckState(NodeRef ref, uint8_t state) {
    TreeNode* n = MutableNode(ref);
    // Setting the state a node already has opens no block and tells the listener nothing.
    if (!n || n->CheckState == state)
        return;
    TreeUpdateBlock block(*this);
    n->CheckState = state;
    NodeChanged(ref);
}

void ResultTree::ToggleCheckState(NodeRef ref) {
    if (const TreeNode* n = Node(ref))
        SetCheckState(ref, n->CheckState == kChecked ? kUnchecked : kChecked);
}

void ResultTree::SetStateBit(NodeRef ref, uint16_t bit, bool on) {
    if (TreeNode* n = MutableNode(ref))
        n->States = on ? static_cast<uint16_t>(n->States | bit) : static_cast<uint16_t>(n->States & ~bit);
}

void ResultTree::ExpandAll() {
    for (auto& g : groups_)
        g.Node.States |= NodeExpanded;
}

// ---- disabling -------------------------------------------------------------------------------

ResultTree::ActionIndex& ResultTree::Index() {
    if (!index_)
        index_ = std::make_unique<ActionIndex>();
    return *index_;
}

void ResultTree::DisableNode(NodeRef ref) {
    // The caller must have checked the ref with IsCandidate and hold an update block open.
    // CheckState is left as it was; the counts skip the node because it is no longer a candidate.
    TreeNode* n = MutableNode(ref);
    n->States |= NodeDisabled;
    n->CheckType = kCheckTypeNone;
    NodeChanged(ref);
}

void ResultTree::DisableFileNode(const std::string& path) {
    if (!folders_)
        return;
    const size_t slash = path.rfind('/');
    // A path without a slash, or with nothing after the last one, names no file. "/a/b.txt" splits
    // into "/a/" and "b.txt".
    if (slash == std::string::npos || slash + 1 >= path.size())
        return;
    const int32_t slot = folders_->FolderIndexOf(path.substr(0, slash + 1));
    if (slot < 0)
        return;
    TreeUpdateBlock block(*this);
    ActionIndex& index = Index();
    if (!index.ByNameBuilt) {
        index.ByNameBuilt = true;
        // Twice the node count, rounded up to a power of two, so that a mask can replace the
        // modulo: 5 nodes give 16, 300,000 give 1,048,576. The free entries are what ends the
        // probe loops.
        size_t capacity = 16;
        while (capacity < 2 * static_cast<size_t>(NodeCount()))
            capacity *= 2;
        index.ByName.assign(capacity, {});
        const size_t mask = capacity - 1;
        for (int32_t g = 0; g < GroupCount(); ++g) {
            const auto& children = groups_[static_cast<size_t>(g)].Children;
            for (int32_t f = 0; f < static_cast<int32_t>(children.size()); ++f) {
                const TreeNode& n = children[static_cast<size_t>(f)];
                if (!CandidateNode(n, folders_.get()))
                    continue;
                const uint64_t hash = ActionIndex::HashOf(n.Data.FolderIndex, n.Data.Name);
                size_t i = hash & mask;
                // Nodes with the same folder and name each take an entry of their own, further
                // along the probe.
                while (index.ByName[i].Ref.Valid())
                    i = (i + 1) & mask;
                index.ByName[i] = {hash, NodeRef{g, f}};
            }
        }
    }
    const std::string_view name = std::string_view(path).substr(slash + 1);
    const uint64_t hash = ActionIndex::HashOf(slot, name);
    const size_t mask = index.ByName.size() - 1;
    // Runs on to the first empty entry instead of stopping at a match, so that every node with
    // this path is disabled.
    for (size_t i = hash & mask; index.ByName[i].Ref.Valid(); i = (i + 1) & mask) {
        const ActionIndex::Entry& e = index.ByName[i];
        if (e.Hash != hash)
            continue;
        const TreeNode& n = *Node(e.Ref);
        // The candidate test is repeated because an earlier call in the same block may have
        // disabled the node after the index was built.
        if (n.Data.FolderIndex == slot && n.Data.Name == name && IsCandidate(e.Ref))
            DisableNode(e.Ref);
    }
}

void ResultTree::DisableFolderNodes(const std::string& folder) {
    if (!folders_ || folder.empty())
        return;
    // The trailing "/" keeps the match to whole folder names: "/a" covers "/a/" and "/a/b/" but
    // not "/ab/".
    const std::string prefix = AddBackslash(folder);
    TreeUpdateBlock block(*this);
    ActionIndex& index = Index();
    const auto& slotList = folders_->Slots();
    if (!index.BySlotBuilt) {
        index.BySlotBuilt = true;
        index.BySlot.assign(slotList.size(), {});
        for (int32_t g = 0; g < GroupCount(); ++g) {
            const auto& children = groups_[static_cast<size_t>(g)].Children;
            for (int32_t f = 0; f < static_cast<int32_t>(children.size()); ++f) {
                const TreeNode& n = children[static_cast<size_t>(f)];
                if (!CandidateNode(n, folders_.get()))
                    continue;
                auto& list = index.BySlot[static_cast<size_t>(n.Data.FolderIndex)];
                // An empty list means this is the slot's first candidate, which keeps UsedSlots
                // free of duplicates.
                if (list.empty())
                    index.UsedSlots.push_back(n.Data.FolderIndex);
                list.push_back(NodeRef{g, f});
            }
        }
    }
    for (const int32_t slot : index.UsedSlots) {
        // The prefix is tested once per folder and not once per file. A path shorter than the
        // prefix compares unequal.
        if (slotList[static_cast<size_t>(slot)].Path.compare(0, prefix.size(), prefix) != 0)
            continue;
        for (const NodeRef ref : index.BySlot[static_cast<size_t>(slot)])
            if (IsCandidate(ref))
                DisableNode(ref);
    }
}

// ---- counting --------------------------------------------------------------------------------

int32_t ResultTree::CountCheckedFiles() const {
    // Applies the same test as CountSizes, so that the number and the total size describe the same
    // files.
    int32_t count = 0;
    for (const auto& g : groups_)
        for (const auto& c : g.Children)
            count += c.CheckState == kChecked && CandidateNode(c, folders_.get());
    return count;
}

int64_t ResultTree::CountSizes() const {
    int64_t sum = 0;
    for (const auto& g : groups_)
        for (const auto& c : g.Children)
            if (c.CheckState == kChecked && CandidateNode(c, folders_.get()))
                sum += c.Data.Size;
    return sum;
}

// ---- filling ---------------------------------------------------------------------------------

void FillFromSearchResult(ResultTree& tree, const SearchResult& result) {
    // Holds the sort back until the whole tree is filled, which keeps parent valid between the
    // calls and gives the listener a single reset.
    TreeUpdateBlock block(tree);
    tree.Clear();
    tree.SetFolders(result.Folders);
    tree.SetFacts(result.Facts);
    for (const auto& group : result.Groups) {
        NodeRef parent = kNoNode;
        bool made = false;
        for (const auto& file : group.Files) {
            // Files without a positive size are left out. The top-level node is made at the first
            // file that stays, so a group with none leaves no empty node behind.
            if (file.Size <= 0)
                continue;
            if (!made) {
                Datei head;
                head.Checksum = group.Checksum;
                parent = tree.AddGroupNode(kNoNode, head);
                made = true;
            }
            tree.AddFileNode(parent, file);
        }
    }
    // Must follow the adding, as it marks only nodes that exist, and stays inside the block so
    // that the view finds the marks at its reset.
    tree.ExpandAll();
}

}  // namespace tf
