/*
 * Checks the two-level tree of groups and files that holds the results of a search.
 * FillFromSearchResult replaces the whole content and sorts the files of each group by folder,
 * while later changes go through single calls or are gathered in a TreeUpdateBlock. Records hold
 * only an index into a folder table, so the tree keeps the table that belongs to its records and
 * needs it for paths, for sorting and for deciding what is marked. A listener is told of resets
 * and of changed rows, and the tests record these calls as text to compare their number and order.
 */
#include "results/result_tree.h"

#include <QLocale>
#include <gtest/gtest.h>

#include "app/search/grouping.h"

namespace tf {
namespace {

// Builds records against one folder table, as a search does.
struct Records {
    // Shared with each SearchResult made here, so the indexes stored by File resolve in every tree
    // filled from these records.
    std::shared_ptr<FolderTable> folders = std::make_shared<FolderTable>();

    // The default size is not zero, because a record of size 0 would be left out of the tree.
    Datei File(const std::string& folder, const std::string& name, int64_t size = 10) {
        Datei d;
        d.Name = name;
        d.FolderIndex = folders->RegisterFolder(folder);
        d.Size = size;
        d.Checksum = "C";
        d.Date = 38344.716666666667;
        return d;
    }
    SearchResult Result(std::vector<ResultGroup> groups) const {
        SearchResult r;
        r.Groups = std::move(groups);
        r.Folders = folders;
        return r;
    }
};

struct RecordingListener final : ResultTreeListener {
    std::vector<std::string> events;
    void TreeAboutToReset() override { events.push_back("about"); }
    void TreeReset() override { events.push_back("reset"); }
    // A parent of -1 stands for the top level, so "rows -1 0-1" means groups 0 and 1, while "rows
    // 1 3-3" is the fourth file of group 1.
    void RowsChanged(int32_t parent, int32_t first, int32_t last) override {
        events.push_back("rows " + std::to_string(parent) + " " + std::to_string(first) + "-" + std::to_string(last));
    }
};

std::vector<std::string> ChildNames(const ResultTree& tree, int32_t group) {
    std::vector<std::string> names;
    for (const auto& c : tree.Groups()[static_cast<size_t>(group)].Children)
        names.push_back(c.Data.Name);
    return names;
}

TEST(ResultTree, FillKeepsTheGroupOrderAndSortsFilesByFolderStably) {
    Records r;
    auto result = r.Result({
        {"A", {r.File("/d/x/", "a1"), r.File("/c/y/", "a2"), r.File("/d/x/", "a3"), r.File("/B/", "a4"), r.File("/a/", "a5")}},
        {"B", {r.File("/z/", "b1"), r.File("/z/", "b2")}},
        {"C", {r.File("/m/", "c1"), r.File("/m/", "c2")}},
    });
    result.Groups[1].Files.push_back(r.File("/z/", "empty", 0));  // a record of size 0 makes no node

    ResultTree tree;
    RecordingListener listener;
    tree.SetListener(&listener);
    FillFromSearchResult(tree, result);

    ASSERT_EQ(tree.GroupCount(), 3);
    EXPECT_EQ(tree.Groups()[0].Node.Data.Checksum, "A");
    EXPECT_EQ(tree.Groups()[1].Node.Data.Checksum, "B");
    EXPECT_EQ(tree.Groups()[2].Node.Data.Checksum, "C");
    // Folder order is caseless; files of one folder keep the order they were added in.
    EXPECT_EQ(ChildNames(tree, 0), (std::vector<std::string>{"a5", "a4", "a2", "a1", "a3"}));
    EXPECT_EQ(ChildNames(tree, 1), (std::vector<std::string>{"b1", "b2"}));
    // Three group nodes and 5 + 2 + 2 files; the empty record is not among them.
    EXPECT_EQ(tree.NodeCount(), 12);
    // The listener hears of one reset, not of each of the twelve nodes.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"about", "reset"}));

    // The group's checksum is the only thing it takes from the result. Name and size stay empty,
    // and without a check box it cannot be marked by the user.
    const TreeNode& group = tree.Groups()[0].Node;
    EXPECT_EQ(group.CheckType, kCheckTypeNone);
    EXPECT_TRUE(group.Data.Name.empty());
    EXPECT_EQ(group.Data.Size, 0);
    EXPECT_TRUE(group.Expanded());
    // After the sort, row 3 holds a1, which was added first.
    const TreeNode& file = tree.Groups()[0].Children[3];
    EXPECT_EQ(file.CheckType, kCheckTypeCheckBox);
    EXPECT_EQ(file.CheckState, kUnchecked);
    EXPECT_DOUBLE_EQ(file.Data.Date, 38344.716666666667);  // full precision in memory
    EXPECT_EQ(tree.FullPath({0, 3}), "/d/x/a1");
}

TEST(ResultTree, FolderOrderFollowsTheLocaleWithoutRegardToCase) {
    struct Case {
        QLocale locale;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {QLocale::c(), {"a", "B", "c", "\xC3\xA4"}},
        {QLocale(QLocale::German, QLocale::Germany), {"a", "\xC3\xA4", "B", "c"}},
    };
    // A default-constructed QLocale is a copy of the current default. It is kept to be put back at
    // the end, since the default holds for the whole process.
    const QLocale before;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // Has to be set before the fill, because that is when the files are sorted.
        QLocale::setDefault(c.locale);
        Records r;
        ResultTree tree;
        ResultGroup group{"A", {}};
        // The input matches neither expected order, so an unsorted tree fails in both cases. The
        // files are named after their folders, which lets ChildNames show the folder order.
        for (const char* name : {"c", "\xC3\xA4", "B", "a"})
            group.Files.push_back(r.File(std::string("/") + name + "/", name));
        FillFromSearchResult(tree, r.Result({group}));
        EXPECT_EQ(ChildNames(tree, 0), c.order);
    }
    QLocale::setDefault(before);
}

// Without a block each file is placed as it is added: a1 comes second but goes to row 0 and pushes
// b1 down, and b2 goes behind b1 because equal folders keep their order.
TEST(ResultTree, ANodeAddedOutsideABlockGoesStraightToItsSortedPlace) {
    Records r;
    ResultTree tree;
    tree.SetFolders(r.folders);
    const NodeRef group = tree.AddGroupNode(kNoNode, r.File("/", "ignored"));
    for (const auto& [folder, name] : std::vector<std::pair<std::string, std::string>>{
             {"/b/", "b1"}, {"/a/", "a1"}, {"/b/", "b2"}, {"/a/", "a2"}, {"/c/", "c1"}}) {
        SCOPED_TRACE(name);
        const NodeRef added = tree.AddFileNode(group, r.File(folder, name));
        // The reference returned has to name the final row. One that pointed to where the node was
        // first appended would give b1 for a1.
        ASSERT_TRUE(added.Valid());
        EXPECT_EQ(tree.Node(added)->Data.Name, name);
    }
    EXPECT_EQ(ChildNames(tree, 0), (std::vector<std::string>{"a1", "a2", "b1", "b2", "c1"}));
}

TEST(ResultTree, TwoLevelsOnly) {
    Records r;
    ResultTree tree;
    tree.SetFolders(r.folders);
    const NodeRef group = tree.AddGroupNode(kNoNode, r.File("/", "g"));
    const NodeRef file = tree.AddFileNode(group, r.File("/x/", "f"));
    EXPECT_FALSE(tree.AddFileNode(file, r.File("/x/", "deeper")).Valid());
    EXPECT_FALSE(tree.AddGroupNode(file, r.File("/x/", "deeper")).Valid());
    // A child index of -1 names the group itself, and there is no group 7, so the call gives back
    // an invalid reference and adds nothing.
    EXPECT_FALSE(tree.AddFileNode({7, -1}, r.File("/x/", "no parent")).Valid());
    // A file whose group could not be made stands on the top level, where nothing marks it.
    const NodeRef loose = tree.AddFileNode(kNoNode, r.File("/x/", "loose"));
    ASSERT_TRUE(loose.Valid());
    // The state can be set on this node, but a mark needs a file inside a group, so it is not
    // counted.
    tree.SetCheckState(loose, kChecked);
    EXPECT_FALSE(tree.IsMarked(loose));
    EXPECT_EQ(tree.CountCheckedFiles(), 0);
}

TEST(ResultTree, CountsAndSumsOnlyMarkedFiles) {
    auto folders = std::make_shared<FolderTable>();
    const int32_t home = folders->RegisterFolder("/home/");
    struct Case {
        const char* what;
        uint8_t checkType, checkState;
        bool disabled;
        int32_t folder;
        int64_t size;
        bool marked;
    };
    // A file is marked only if all of these hold: it has a check box, its state is exactly 2, it
    // is not disabled, and its folder index lies inside the table. Each unmarked case breaks just
    // one of them. The first size is 2 to the power of 32, so a sum kept in 32 bits would lose it.
    const Case cases[] = {
        {"checked, 4 GiB", 2, 2, false, home, 4294967296LL, true},
        {"checked", 2, 2, false, home, 1234567, true},
        {"unchecked", 2, 0, false, home, 1, false},
        {"disabled but still checked", 2, 2, true, home, 1, false},
        {"no check box", 0, 2, false, home, 1, false},
        {"pressed state is no mark", 2, 3, false, home, 1, false},
        {"folder outside the table", 2, 2, false, 99, 1, false},
        {"negative folder index", 2, 2, false, -1, 1, false},
    };
    std::vector<TreeGroup> groups(1);
    groups[0].Node.CheckState = kChecked;  // a group node is never marked
    for (const auto& c : cases) {
        TreeNode n;
        n.Data.Name = c.what;
        n.Data.FolderIndex = c.folder;
        n.Data.Size = c.size;
        n.CheckType = c.checkType;
        n.CheckState = c.checkState;
        // The flag is set directly, as DisableFileNode would take the check box away too and the
        // case would no longer show that the flag alone is enough.
        if (c.disabled)
            n.States |= NodeDisabled;
        groups[0].Children.push_back(n);
    }
    ResultTree tree;
    // Replace takes the nodes as they were built, which allows states and folder indexes that a
    // normal fill would not produce.
    tree.Replace(groups, folders);
    // The sort puts the files whose folder does not resolve first; find each by its name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t row = 0;
        while (row < tree.ChildCount(0) && tree.Node({0, row})->Data.Name != c.what)
            ++row;
        EXPECT_EQ(tree.IsMarked({0, row}), c.marked);
    }
    // The group node was given the checked state above and is still no marked file.
    EXPECT_FALSE(tree.IsMarked({0, -1}));
    EXPECT_EQ(tree.CountCheckedFiles(), 2);
    EXPECT_EQ(tree.CountSizes(), 4294967296LL + 1234567);

    ResultTree empty;
    EXPECT_EQ(empty.CountCheckedFiles(), 0);
    EXPECT_EQ(empty.CountSizes(), 0);
}

// The toggle is no cycle through the states: only 2 counts as checked, and every other value,
// known or not, becomes 2.
TEST(ResultTree, ToggleTurnsTwoIntoZeroAndEverythingElseIntoTwo) {
    Records r;
    ResultTree tree;
    FillFromSearchResult(tree, r.Result({{"A", {r.File("/x/", "a"), r.File("/x/", "b")}}}));
    const std::pair<uint8_t, uint8_t> cases[] = {{0, 2}, {1, 2}, {2, 0}, {3, 2}, {4, 2}};
    for (const auto& [before, after] : cases) {
        tree.SetCheckState({0, 0}, before);
        tree.ToggleCheckState({0, 0});
        EXPECT_EQ(tree.Node({0, 0})->CheckState, after) << int(before);
    }
}

class DisableTest : public ::testing::Test {
protected:
    // Every group gets the same files, so with two groups each path stands twice in the tree. All
    // files are checked afterwards, which lets Disabled prove that disabling leaves that state
    // alone.
    void Fill(const std::vector<std::pair<std::string, std::string>>& files, int groups = 1) {
        std::vector<ResultGroup> list;
        for (int g = 0; g < groups; ++g) {
            ResultGroup group{"G" + std::to_string(g), {}};
            for (const auto& [folder, name] : files)
                group.Files.push_back(r.File(folder, name));
            list.push_back(group);
        }
        FillFromSearchResult(tree, r.Result(list));
        for (NodeRef ref = tree.First(); ref.Valid(); ref = tree.Next(ref))
            if (ref.Level() == 1)
                tree.SetCheckState(ref, kChecked);
    }
    // Walks in the order of the tree, so the result is sorted by folder whatever the order of the
    // calls. On the way it checks that each disabled node has lost its check box and kept its
    // state.
    std::vector<std::string> Disabled() const {
        std::vector<std::string> out;
        for (NodeRef ref = tree.First(); ref.Valid(); ref = tree.Next(ref)) {
            const TreeNode* n = tree.Node(ref);
            if (n->Disabled()) {
                out.push_back(tree.FullPath(ref));
                EXPECT_EQ(n->CheckType, kCheckTypeNone);
                EXPECT_EQ(n->CheckState, kChecked);  // the check state is left as it was
            }
        }
        return out;
    }

    Records r;
    ResultTree tree;
};

TEST_F(DisableTest, FileNodesMatchTheRealPathExactly) {
    // The same file in two groups: both nodes go.
    Fill({{"/data/", "Foto.JPG"}, {"/data/", "foto.jpg"}, {"/data2/", "Foto.JPG"}}, 2);
    // Neither another spelling in upper case, nor the start of a name, nor the folder alone may
    // match.
    tree.DisableFileNode("/DATA/FOTO.JPG");
    tree.DisableFileNode("/data/Foto");
    tree.DisableFileNode("/data/");
    EXPECT_TRUE(Disabled().empty());
    tree.DisableFileNode("/data/Foto.JPG");
    EXPECT_EQ(Disabled(), (std::vector<std::string>{"/data/Foto.JPG", "/data/Foto.JPG"}));
    // Two groups of three files make six; the path stood in both, so four are left to count.
    EXPECT_EQ(tree.CountCheckedFiles(), 4);
}

TEST_F(DisableTest, FolderNodesMatchWholeFoldersAndTheirSubfolders) {
    const std::vector<std::pair<std::string, std::string>> files = {
        {"/tmp/", "a"}, {"/tmp/sub/", "b"}, {"/tmp2/", "c"}, {"/x/tmp/", "d"}};
    struct Case {
        std::string text;
        std::vector<std::string> disabled;
    };
    // "/tmp" and "/tmp/" mean the same folder and must not reach "/tmp2/". "tmp" has no leading
    // slash and so does not match inside "/x/tmp/" either. An empty text matches nothing, whereas
    // "/" covers the whole tree.
    const Case cases[] = {
        {"/tmp", {"/tmp/a", "/tmp/sub/b"}},
        {"/tmp/", {"/tmp/a", "/tmp/sub/b"}},
        {"/tmp/sub", {"/tmp/sub/b"}},
        {"/TMP", {}},
        {"tmp", {}},
        {"", {}},
        {"/", {"/tmp/a", "/tmp/sub/b", "/tmp2/c", "/x/tmp/d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Refills the tree for each case, because a disabled node would otherwise carry over into
        // the next one.
        Fill(files);
        tree.DisableFolderNodes(c.text);
        EXPECT_EQ(Disabled(), c.disabled);
    }
}

TEST_F(DisableTest, OneActionMayAddNodesBetweenItsDisables) {
    Fill({{"/a/", "1"}, {"/a/", "2"}});
    TreeUpdateBlock action(tree);
    tree.DisableFileNode("/a/1");
    // Added after the first disable and still inside the block. If the tree kept a lookup of paths
    // from that first call, it would have to learn of this node, or the next disable would miss
    // it.
    const NodeRef added = tree.AddFileNode({0, -1}, r.File("/a/", "3"));
    tree.SetCheckState(added, kChecked);
    tree.DisableFileNode("/a/3");
    // "/a/1" and "/a/3" are disabled already, so this call adds only "/a/2"; meeting the other two
    // again does no harm.
    tree.DisableFolderNodes("/a/");
    EXPECT_EQ(Disabled(), (std::vector<std::string>{"/a/1", "/a/2", "/a/3"}));
}

TEST_F(DisableTest, ChangesOfOneBlockAreToldAsRangesOfNeighbours) {
    Fill({{"/a/", "1"}, {"/a/", "2"}, {"/a/", "3"}, {"/b/", "4"}}, 2);
    RecordingListener listener;
    tree.SetListener(&listener);
    {
        // The changes are made out of order on purpose, rows 2, 0, 1 and group 1 before group 0.
        // When the block ends they have to come out sorted and joined, the top level first.
        TreeUpdateBlock action(tree);
        for (const char* path : {"/a/3", "/a/1", "/a/2"})
            tree.DisableFileNode(path);
        tree.SetCheckState({1, -1}, kChecked);
        tree.SetCheckState({0, -1}, kChecked);
        EXPECT_TRUE(listener.events.empty());
    }
    // "/a/..." stands twice: files 0-2 of both groups.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"rows -1 0-1", "rows 0 0-2", "rows 1 0-2"}));
    listener.events.clear();
    // Outside a block the listener is told at once, with one row as its own range.
    tree.ToggleCheckState({1, 3});
    tree.SetCheckState({1, 3}, tree.Node({1, 3})->CheckState);  // no change, nothing told
    EXPECT_EQ(listener.events, (std::vector<std::string>{"rows 1 3-3"}));
}

TEST(ResultTree, RecordsKeepTheFolderTableOfTheirOwnSearch) {
    Records first;
    ResultTree tree;
    FillFromSearchResult(tree, first.Result({{"A", {first.File("/old/", "f"), first.File("/old/", "g")}}}));
    // A later search builds its own table; the tree's records still point into theirs.
    Records later;
    // Each table counts its own folders. If the tree looked its indexes up in this newer table,
    // "/old/f" could turn into "/new/f".
    later.File("/new/", "x");
    EXPECT_EQ(tree.FullPath({0, 0}), "/old/f");
    EXPECT_EQ(tree.Folders(), first.folders);
}

}  // namespace
}  // namespace tf
