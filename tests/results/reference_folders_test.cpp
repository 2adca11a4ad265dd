/*
 * Checks the list of reference folders, from its text form and its place on disk to the compare
 * that uses it. The list is saved to the first of two folders that takes it and read back from the
 * newer of the two files. InReferenceFolder decides whether a folder lies inside one from the
 * list, and CompareWithReferenceFolders applies that to each group of a result tree, so that
 * copies outside get checked and the files inside do not. The compare works group by group and can
 * be stopped by its callback or by a change of the tree.
 */
#include "results/reference_folders.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "app/search/grouping.h"
#include "services/atomic_file.h"
#include "support/selection_store.h"
#include "support/test_env.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// Reading is more lenient than writing: a line may end in LF alone and empty lines are dropped,
// while the text written ends every line, the last one too, with CRLF. Blanks inside a name are
// kept.
TEST(ReferenceFolders, ListFileHasOneFolderALineWithCrLfAndEmptyLinesLeftOut) {
    EXPECT_EQ(ParseReferenceList("/data/\r\n\r\n/photos/\n\n/odd name/"),
              (std::vector<std::string>{"/data/", "/photos/", "/odd name/"}));
    EXPECT_EQ(ReferenceListText({"/data/", "/photos/"}), "/data/\r\n/photos/\r\n");
    EXPECT_EQ(ReferenceListText({}), "");
}

TEST(ReferenceFolders, SavedIntoTheProgramFolderElseTheDataFolderAndReadBackFromWhereSavedLast) {
    test::TempDir program, data;
    // This folder is not created, so writing into it fails and the fallback is used.
    const std::string missing = program.folder() + "missing/";
    EXPECT_FALSE(LoadReferenceList(program.folder(), data.folder()));

    EXPECT_EQ(SaveReferenceList(program.folder(), data.folder(), {"/a/", "/b/"}), program.folder() + "reference.dat");
    EXPECT_EQ(test::FileText((program.path() / "reference.dat").string()), "/a/\r\n/b/\r\n");
    EXPECT_FALSE(fs::exists(data.path() / "reference.dat"));

    // The program folder cannot take it: the data folder does, and that list is the one read back
    // even though the program folder still holds an older one.
    EXPECT_EQ(SaveReferenceList(missing, data.folder(), {"/c/"}), data.folder() + "reference.dat");
    // The two files were written moments apart and might carry the same time, so the age is set by
    // hand. The file in the data folder is now the newer one and wins.
    fs::last_write_time(program.path() / "reference.dat", fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(LoadReferenceList(program.folder(), data.folder()), std::vector<std::string>{"/c/"});
    EXPECT_EQ(LoadReferenceList(missing, data.folder()), std::vector<std::string>{"/c/"});
    // Turns the ages round, two hours against one, so the list of the program folder wins. It is
    // the time that decides, not a fixed preference for one folder.
    fs::last_write_time(data.path() / "reference.dat", fs::file_time_type::clock::now() - std::chrono::hours(2));
    EXPECT_EQ(LoadReferenceList(program.folder(), data.folder()), (std::vector<std::string>{"/a/", "/b/"}));

    // With neither folder there to take the file, the returned path is empty, which is how the
    // caller learns that nothing was saved.
    EXPECT_EQ(SaveReferenceList(missing, data.folder() + "missing/", {"/d/"}), "");
}

TEST(ReferenceFolders, AReferenceFolderHoldsItsSubfoldersOnly) {
    // An empty entry must match nothing. "/data" works as if it ended in a slash, which is why
    // "/data/" itself is inside and "/database/" is not, although it begins with the same letters.
    const std::vector<std::string> refs = {"", "/data", "/photos/2007/"};
    const std::pair<const char*, bool> cases[] = {
        {"/data/", true},          {"/data/sub/", true},   {"/database/", false}, {"/Data/", false},
        {"/photos/2007/x/", true}, {"/photos/", false},    {"/mnt/data/", false},
    };
    for (const auto& [folder, expected] : cases) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(InReferenceFolder(folder, refs), expected);
    }
    EXPECT_TRUE(InReferenceFolder("/anything/", {"/"}));
    EXPECT_FALSE(InReferenceFolder("/anything/", {}));
}

TEST(ReferenceFolders, CompareChecksTheCopiesOutsideTheReferenceFoldersGroupByGroup) {
    auto folders = std::make_shared<FolderTable>();
    const auto file = [&](const char* folder, const char* name) {
        // The size has to be above zero, because the fill makes no node for an empty record.
        return Datei{name, folders->RegisterFolder(folder), 7, "X", 0};
    };
    SearchResult r;
    // A group counts only if it has an open file inside a reference folder. Then the open files
    // outside are checked and those inside are cleared: in ONE, one-ref loses its mark to one-a
    // and one-b. BOTH has no copy outside, and NONE and CASE have no reference, so nothing in them
    // ends up checked and the earlier marks of none-a and case-a go.
    r.Groups = {
        {"ONE", {file("/keep/", "one-ref"), file("/x1/", "one-a"), file("/x2/", "one-b")}},
        {"BOTH", {file("/keep/", "both-a"), file("/keep/sub/", "both-b")}},
        {"NONE", {file("/x1/", "none-a"), file("/x2/", "none-b")}},
        {"SUB", {file("/photos/2007/", "sub-ref"), file("/x1/", "sub-a")}},
        {"CASE", {file("/Keep/", "case-a"), file("/x1/", "case-b")}},
        // The last file was handled earlier: the others are still compared.
        {"LAST", {file("/keep/", "last-ref"), file("/x1/", "last-a"), file("/zz/", "last-handled")}},
        // The only file in a reference folder was handled: nothing of the group is checked.
        {"GONE", {file("/keep/", "gone-ref"), file("/x1/", "gone-a"), file("/x2/", "gone-b")}},
    };
    r.Folders = folders;
    ResultTree tree;
    FillFromSearchResult(tree, r);
    // Every state is the compare's own but the handled files', which keep theirs.
    test::SetCheckedNames(tree, {"one-ref", "none-a", "case-a", "last-handled", "gone-ref", "gone-b"});
    {
        TreeUpdateBlock action(tree);
        tree.DisableFileNode("/zz/last-handled");
        tree.DisableFileNode("/keep/gone-ref");
    }
    // No callback is given, so the run cannot be stopped from outside. "/photos" has no closing
    // slash and still covers sub-ref in "/photos/2007/".
    EXPECT_EQ(CompareWithReferenceFolders(tree, {"/keep/", "/photos"}, nullptr), CompareOutcome::Done);
    EXPECT_EQ(test::CheckedNames(tree),
              (Names{"one-a", "one-b", "sub-a", "last-a", "last-handled", "gone-ref"}));
}

TEST(ReferenceFolders, AStoppedCompareKeepsTheFinishedGroupsAndLeavesTheCurrentOneAsItWas) {
    auto folders = std::make_shared<FolderTable>();
    const int32_t keep = folders->RegisterFolder("/keep/");
    const int32_t other = folders->RegisterFolder("/other/");
    SearchResult r;
    // Four nodes a group: node 100 is the last file of group 24.
    for (int g = 0; g < 40; ++g) {
        const std::string n = std::to_string(g);
        r.Groups.push_back({"G" + n, {Datei{"ref" + n, keep, 7, "G", 0}, Datei{"a" + n, other, 7, "G", 0},
                                      Datei{"b" + n, other, 7, "G", 0}}});
    }
    r.Folders = folders;
    ResultTree tree;
    FillFromSearchResult(tree, r);
    Names refs;
    for (int g = 0; g < 40; ++g)
        refs.insert("ref" + std::to_string(g));
    // The references start out checked, the opposite of what the compare leaves, so each group
    // shows whether it was finished.
    test::SetCheckedNames(tree, refs);
    std::vector<int64_t> calls;
    // Returning false asks for a stop. The tree has 160 nodes and the first call comes at 100,
    // after which no other may follow.
    const auto stopAt100 = [&](int64_t visited) {
        calls.push_back(visited);
        return visited < 100;
    };
    EXPECT_EQ(CompareWithReferenceFolders(tree, {"/keep/"}, stopAt100), CompareOutcome::Stopped);
    EXPECT_EQ(calls, std::vector<int64_t>{100});
    const Names checked = test::CheckedNames(tree);
    // Groups 0 to 23 are done with two copies checked in each, and groups 24 to 39 still have
    // their checked reference: 48 + 16 = 64.
    EXPECT_EQ(checked.size(), 2u * 24 + 16);
    EXPECT_TRUE(checked.count("a23") && checked.count("b23") && !checked.count("ref23"));
    // The run had reached the last file of group 24 when it was stopped, yet nothing there has
    // changed: the marks of a group are set only once the whole group is through.
    EXPECT_TRUE(!checked.count("a24") && !checked.count("b24") && checked.count("ref24"));

    // A tree replaced while the run lets events through stops it too.
    FillFromSearchResult(tree, r);
    // The callback asks to go on, so the compare has to notice by itself that the nodes it was
    // walking over have been replaced.
    const auto replaceTree = [&](int64_t) {
        FillFromSearchResult(tree, r);
        return true;
    };
    EXPECT_EQ(CompareWithReferenceFolders(tree, {"/keep/"}, replaceTree), CompareOutcome::Stopped);
}

}  // namespace
}  // namespace tf
