/*
 * Checks how a search result is saved as a pair of files, a folder table in text form and a tree
 * file, and how it is loaded again. The first tests pass the folder table through its text form in
 * memory. The fixture tests build a small tree whose files refer to folders by slot number, save
 * it, and then look at the files on disk, the stored counter text and the loaded result. Because a
 * file carries only a slot number, a wrong table would silently move it to another folder, so
 * several cases damage one half of the pair and expect a refusal.
 */
#include "results/saved_result.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "results/folder_data.h"
#include "services/reghelp.h"
#include "support/scoped_home.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// Each slot takes two lines, a number and a path, both ended by CR LF. Slot 2 is left unset after
// Reset(3) and still appears, as the number 0 followed by an empty line, so the slot count
// survives the round trip.
TEST(FolderData, WritesEverySlotAndReadsThemBackInPairs) {
    FolderTable table;
    table.Reset(3);
    table.SetSlot(0, "/data/");
    table.SetSlot(1, "/data/sub/");
    const auto text = FolderTableText(table);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "0\r\n/data/\r\n1\r\n/data/sub/\r\n0\r\n\r\n");

    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> paths;  // slot by slot, empty for an empty slot
    };
    // The length read back is the number of whole pairs: five lines give 5 / 2 = 2 slots. A bad
    // number stops the filling but not the counting, so six lines with "x" as the third still give
    // three slots, the last two of them empty.
    const Case cases[] = {
        {"as written", *text, {"/data/", "/data/sub/", ""}},
        {"five lines: the last one is unpaired", "0\r\n/a/\r\n1\r\n/b/\r\n2\r\n", {"/a/", "/b/"}},
        {"lines ended by LF or CR alone", "0\n/a/\r1\n/b/\n", {"/a/", "/b/"}},
        {"a line that is no number ends the reading", "0\r\n/a/\r\nx\r\n/b/\r\n2\r\n/c/\r\n", {"/a/", "", ""}},
        {"the slot decides, not the number", "7\r\n/a/\r\n", {"/a/"}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto read = ParseFolderTableText(c.text, error);
        ASSERT_TRUE(read) << error;
        ASSERT_EQ(read->Length(), static_cast<int32_t>(c.paths.size()));
        for (size_t i = 0; i < c.paths.size(); ++i)
            EXPECT_EQ(read->FolderPath(static_cast<int32_t>(i)).value_or(""), c.paths[i]);
    }

    // The same folder in two slots is an error, and the message has to name that folder.
    std::string error;
    EXPECT_FALSE(ParseFolderTableText("0\r\n/a/\r\n1\r\n/a/\r\n", error));
    EXPECT_NE(error.find("/a/"), std::string::npos);
}

// What a cut or damaged folder list would load as other folders is refused: the writer ends every
// line, and every folder it writes ends in "/".
TEST(FolderData, ADamagedFileIsRefusedRatherThanReadAsOtherFolders) {
    FolderTable table;
    table.Reset(3);
    table.SetSlot(0, "/data/");
    table.SetSlot(1, "/data/sub/");
    table.SetSlot(2, "/data/&<x>;/");
    const std::string written = FolderTableText(table).value();

    struct Case {
        const char* what;
        std::string text;
    };
    // These texts still look like number and path lines, so the damage shows only in an unended
    // last line, a missing trailing slash or a zero byte. In the first case the four lost bytes
    // are LF, CR, "/" and ";".
    const Case cases[] = {
        {"four bytes cut: /data/&<x>;/ would load as /data/&<x>", written.substr(0, written.size() - 4)},
        {"cut after a slash: /data/sub/ would load as /data/", "0\r\n/data/&<x>;/\r\n1\r\n/data/"},
        {"a folder without its trailing \"/\"", "0\r\n/data/\r\n1\r\n/data/&<x>\r\n"},
        {"a zero byte inside a path", std::string("0\r\n/da\0ta/\r\n", 13)},
        {"lines ended by LF, the last one not", "0\n/a/\n1\n/b/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(ParseFolderTableText(c.text, error));
        EXPECT_NE(error.find("Dirdata.dat is damaged"), std::string::npos) << error;
    }

    // Cut anywhere, the list is refused or reads as a part of the table: never another folder.
    for (size_t cut = 1; cut <= written.size(); ++cut) {
        SCOPED_TRACE("cut " + std::to_string(cut));
        std::string error;
        const auto read = ParseFolderTableText(written.substr(0, written.size() - cut), error);
        if (!read)
            continue;
        for (int32_t slot = 0; slot < read->Length(); ++slot) {
            const auto path = read->FolderPath(slot);
            // A slot without a path passes; a path that differs from the one in the same slot of
            // the full table does not. The message reads *path only when the check has failed, and
            // then path holds a value.
            EXPECT_TRUE(!path || path == table.FolderPath(slot)) << *path;
        }
    }
}

class SavedResultTest : public ::testing::Test {
protected:
    // Gives every test two groups with two files each. The x files lie in slot 1 and the y files
    // in slot 0, so both folders are needed for a load to succeed.
    void SetUp() override {
        folders = std::make_shared<FolderTable>();
        folders->Reset(2);
        folders->SetSlot(0, "/data/");
        folders->SetSlot(1, "/data/sub/");
        {
            // The block's scope ends before the check states are set, because those calls address
            // files by their position in the sorted group and not by the order of adding.
            TreeUpdateBlock block(tree);
            tree.SetFolders(folders);
            for (const char* checksum : {"AAAA", "BBBB"}) {
                Datei head;
                head.Checksum = checksum;
                const NodeRef group = tree.AddGroupNode(kNoNode, head);
                // 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit number can
                // hold, so a size narrowed on its way through the file would come back as 0.
                tree.AddFileNode(group, Datei{std::string("x") + checksum, 1, 4294967296LL, checksum, 38709.25});
                tree.AddFileNode(group, Datei{std::string("y") + checksum, 0, 7, checksum, 38709.5});
            }
        }
        // Sorted by folder: y (in /data/) before x (in /data/sub/).
        tree.SetCheckState({0, 1}, kChecked);
        tree.SetCheckState({1, 1}, kChecked);
        // This file was checked just above. Disabling it takes it out of the checked count, which
        // leaves xAAAA as the one checked file.
        tree.DisableFileNode("/data/sub/xBBBB");
        tree.SetStateBit({0, -1}, NodeExpanded, true);
    }

    // Ends in a slash, so file names and subfolders can be appended directly.
    std::string Folder() const { return exportDir.folder(); }
    std::string TreeFile() const { return Folder() + kTreeDataFile; }
    std::string DirFile() const { return Folder() + kDirDataFile; }
    // Sorted, because a directory iterator promises no order and the tests compare whole lists.
    // Temporary files left behind would show up here too.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(exportDir.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    test::ScopedHome home;  // the settings values
    test::TempDir exportDir;
    std::shared_ptr<FolderTable> folders;
    ResultTree tree;
};

TEST_F(SavedResultTest, SaveThenLoadGivesTheSameTreeAndLoadThenSaveTheSameBytes) {
    ASSERT_TRUE(SaveResult(tree, Folder(), "Result: 4 files", {}).Ok());
    EXPECT_EQ(Files(), (std::vector<std::string>{kDirDataFile, kTreeDataFile}));
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, ProgramKey, kLastResultValue, ""), "Result: 4 files");
    // Group heads count as well: 2 heads and 4 files make 6.
    EXPECT_EQ(SavedTotalCount(), 6);
    // Both texts are taken now because the second save at the end of the test writes over the same
    // files.
    const std::string treeBytes = test::FileText(TreeFile());
    const std::string dirBytes = test::FileText(DirFile());

    std::string error;
    auto loaded = LoadResult(Folder(), error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->CounterText, "Result: 4 files");
    ResultTree back;
    back.Replace(std::move(loaded->Groups), loaded->Folders);
    ASSERT_EQ(back.GroupCount(), 2);
    EXPECT_EQ(back.Groups()[0].Node.Data.Checksum, "AAAA");
    EXPECT_EQ(back.Groups()[1].Node.Data.Checksum, "BBBB");
    EXPECT_TRUE(back.Groups()[0].Node.Expanded());
    EXPECT_FALSE(back.Groups()[1].Node.Expanded());
    EXPECT_EQ(back.FullPath({0, 0}), "/data/yAAAA");
    EXPECT_EQ(back.FullPath({1, 1}), "/data/sub/xBBBB");
    EXPECT_TRUE(back.Node({1, 1})->Disabled());
    EXPECT_EQ(back.CountCheckedFiles(), 1);
    // Equals the size of xAAAA alone: the disabled xBBBB of the same size and the unchecked y
    // files of 7 bytes add nothing.
    EXPECT_EQ(back.CountSizes(), 4294967296LL);

    // Comparing bytes also covers stored values that have no check of their own above: whatever
    // the load lost or altered would make the second pair differ.
    ASSERT_TRUE(SaveResult(back, Folder(), "Result: 4 files").Ok());
    EXPECT_EQ(test::FileText(TreeFile()), treeBytes);
    EXPECT_EQ(test::FileText(DirFile()), dirBytes);
}

TEST_F(SavedResultTest, AFolderWithALineBreakIsRefusedAndNothingIsWritten) {
    ASSERT_TRUE(SaveResult(tree, Folder(), "old").Ok());
    const std::string before = test::FileText(TreeFile());
    // Works on a copy, since the fixture's table is shared with the tree. No file refers to slot
    // 2, yet the save is refused: the whole table is checked, not just the folders in use. Written
    // out, the line feed would split the path into two lines and shift every pair after it.
    auto table = std::make_shared<FolderTable>(*folders);
    table->SetSlot(2, "/odd\nname/");
    tree.SetFolders(table);
    const SaveOutcome outcome = SaveResult(tree, Folder(), "new");
    EXPECT_EQ(outcome.Failure, SaveFailure::LineBreakInFolder);
    EXPECT_EQ(outcome.Detail, "/odd\nname/");
    EXPECT_EQ(test::FileText(TreeFile()), before);
    EXPECT_EQ(Files(), (std::vector<std::string>{kDirDataFile, kTreeDataFile}));
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, ProgramKey, kLastResultValue, ""), "old");
}

TEST_F(SavedResultTest, AFailedSaveLeavesThePreviousPairWhole) {
    exportDir.write(kDirDataFile, "0\r\n/old/\r\n");
    // A folder that is not empty stands under the tree file's name, so renaming a file onto it
    // fails. The old folder table must survive this, or it would be left beside a tree it does not
    // belong to.
    fs::create_directories(exportDir.path() / kTreeDataFile / "inside");  // the tree cannot be renamed into place
    const SaveOutcome outcome = SaveResult(tree, Folder(), "new");
    EXPECT_EQ(outcome.Failure, SaveFailure::CannotWrite);
    EXPECT_EQ(outcome.Detail, TreeFile());
    EXPECT_EQ(test::FileText(DirFile()), "0\r\n/old/\r\n");
    EXPECT_EQ(Files(), (std::vector<std::string>{kDirDataFile, kTreeDataFile}));  // no temporary file stays

    const SaveOutcome missing = SaveResult(tree, Folder() + "gone/", "new");
    EXPECT_EQ(missing.Failure, SaveFailure::CannotWrite);
    // The default "none" comes back, so neither failed save has stored its counter text.
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, ProgramKey, kLastResultValue, "none"), "none");
}

TEST_F(SavedResultTest, SavedFilesBehindLinksStayLinks) {
    // Both files of the pair may be links into another folder (a synced one, say): the links stay
    // and the files they point to get the new result.
    test::TempDir elsewhere;
    // Renaming a temporary file onto the link itself would replace the link with a plain file and
    // leave "old" in the target, so the save has to work on the resolved paths.
    const std::string realTree = elsewhere.write("tree", "old"), realDir = elsewhere.write("dir", "old");
    fs::create_symlink(realTree, TreeFile());
    fs::create_symlink(realDir, DirFile());
    ASSERT_TRUE(SaveResult(tree, Folder(), "new").Ok());
    EXPECT_TRUE(fs::is_symlink(TreeFile()));
    EXPECT_TRUE(fs::is_symlink(DirFile()));
    EXPECT_NE(test::FileText(realDir), "old");
    EXPECT_NE(test::FileText(realTree), "old");
    std::string error;
    const auto loaded = LoadResult(Folder(), error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->Groups.size(), 2u);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(elsewhere.path()))
        ++entries;
    EXPECT_EQ(entries, 2u);  // no temporary or backup file stays beside the targets
}

TEST_F(SavedResultTest, ATreeReplacedWhileItIsWrittenIsNotSaved) {
    {
        TreeUpdateBlock block(tree);
        for (int i = 0; i < 200; ++i)
            tree.AddFileNode({0, -1}, Datei{"f" + std::to_string(i), 0, 1, "AAAA", 0});
    }
    // The callback runs in the middle of the save and empties the tree the writer is walking
    // through. It returns true, so the outcome has to come from noticing the change. Neither file
    // of the pair may appear afterwards.
    const SaveOutcome outcome = SaveResult(tree, Folder(), "x", [this](int32_t) {
        tree.Clear();  // what a search run from the served events would do
        return true;
    });
    EXPECT_EQ(outcome.Failure, SaveFailure::TreeChanged);
    EXPECT_TRUE(Files().empty());
}

TEST_F(SavedResultTest, ALoadRefusesAPairThatIsIncompleteOrDoesNotBelongTogether) {
    ASSERT_TRUE(SaveResult(tree, Folder(), "x").Ok());
    const std::string dirBytes = test::FileText(DirFile());
    struct Case {
        const char* what;
        std::string dirText;  // empty: no file
        const char* errorPart;
    };
    // The x files point at slot 1, so a table that is too short and one whose slot 1 is empty must
    // fail alike. In the last case "-x" ends the reading before slot 1 is filled.
    const Case cases[] = {
        {"no folder table", "", "Dirdata.dat"},
        {"a table without the files' folder", "0\r\n/data/\r\n", "points at folder 1"},
        {"a table whose folder slot is empty", "0\r\n/data/\r\n1\r\n\r\n", "points at folder 1"},
        {"a table cut at a bad number", "0\r\n/data/\r\n-x\r\n/data/sub/\r\n", "points at folder 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(DirFile());
        if (!c.dirText.empty())
            exportDir.write(kDirDataFile, c.dirText);
        std::string error;
        EXPECT_FALSE(LoadResult(Folder(), error));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
    exportDir.write(kDirDataFile, dirBytes.substr(0, dirBytes.size() - 4));  // "/data/sub/" would be "/data/su"
    std::string damaged;
    EXPECT_FALSE(LoadResult(Folder(), damaged));
    EXPECT_NE(damaged.find("Dirdata.dat is damaged"), std::string::npos) << damaged;

    // The good table goes back first, so that the tree file, cut to 40 bytes, is the only thing
    // left to complain about.
    exportDir.write(kDirDataFile, dirBytes);
    exportDir.write(kTreeDataFile, test::FileText(TreeFile()).substr(0, 40));
    std::string error;
    EXPECT_FALSE(LoadResult(Folder(), error));
    EXPECT_EQ(error, tree_stream_error::kChunkPastEnd);
}

TEST_F(SavedResultTest, DeletingRemovesTheTreeFileOnly) {
    ASSERT_TRUE(SaveResult(tree, Folder(), "x").Ok());
    EXPECT_TRUE(SavedTreeExists(Folder()));
    EXPECT_TRUE(DeleteSavedTree(Folder()));
    EXPECT_FALSE(SavedTreeExists(Folder()));
    // The folder table and the stored total stay, so whether a saved result exists depends on the
    // tree file and not on these.
    EXPECT_EQ(Files(), (std::vector<std::string>{kDirDataFile}));
    EXPECT_EQ(SavedTotalCount(), 6);
}

}  // namespace
}  // namespace tf
