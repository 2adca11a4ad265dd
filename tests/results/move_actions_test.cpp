/*
 * Checks moving marked files into a folder, renaming a single file and writing the journal of
 * moves, all on real temporary folders. ActionTree creates files together with their tree nodes,
 * CollectMarkedFiles turns the marked nodes into records, and RunOverFiles hands each record to
 * the action and gathers the results in a report. A fake file layer stands between the actions and
 * the disk, where it can fail one operation or run code just before it. The common rule is that an
 * existing file is not replaced and a source that could not be moved stays as it was.
 */
#include "results/move_actions.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>

#include "support/action_tree.h"
#include "support/fake_file_layer.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using Op = test::FakeFileLayer::Op;

// Blanks around the number and a sign are accepted, and a negative start is kept as it is.
// Anything else falls back to 1, also a number that does not fit: 99999999999 is above the int32_t
// limit of 2147483647.
TEST(MoveActions, CounterTextsThatAreNoWholeNumberCountAsOne) {
    const std::pair<const char*, int32_t> cases[] = {{"1", 1},    {"7", 7},   {" 12 ", 12}, {"+3", 3}, {"", 1},
                                                     {"abc", 1},  {"4x", 1},  {"1.5", 1},   {"-2", -2},
                                                     {"99999999999", 1}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(MoveCounterStart(text), value) << text;
}

TEST(MoveActions, ClashesGetThePrefixAndTheFirstFreeCounterAndNothingIsReplaced) {
    ResultTree tree;
    test::ActionTree files(tree);
    const std::string dest = files.dir().folder() + "dest/";
    fs::create_directories(dest);
    // Takes counter 1 in advance. The naming below starts at 2, so this name is not even tried and
    // the file only has to survive.
    files.dir().write("dest/TF_Rename_1_same.txt", "was there");
    const std::string a = files.Add("a/same.txt", "from a");
    const std::string b = files.Add("b/same.txt", "from b");
    const std::string c = files.Add("c/same.txt", "from c");
    const std::string d = files.Add("d/other.txt", "from d");
    test::FakeFileLayer layer;
    // A file of the next name appears between the look and the move.
    layer.Before(Op::Move, c, [&](const std::string&, const std::string& to) {
        if (to == dest + "TF_Rename_3_same.txt")
            files.dir().write("dest/TF_Rename_3_same.txt", "came meanwhile");
    });
    // Traced through: a finds same.txt free; b finds it taken and gets counter 2; c finds 2 taken,
    // loses 3 to the hook and ends at 4; d clashes with nothing and keeps its plain name.
    const MoveNaming naming{dest, "TF_Rename_", 2};
    std::vector<std::string> targets;
    test::TreeProgress quiet(tree);
    // The target is noted for each file as it is handled, so the list also shows that the files
    // are taken in the order of the tree.
    const ActionReport report = RunOverFiles(tree, CollectMarkedFiles(tree), quiet, [&](const MarkedFile& f) {
        FileResult r = MoveIntoFolder(layer, f, naming);
        targets.push_back(r.Target);
        return r;
    });
    EXPECT_EQ(report.Handled, 4);
    EXPECT_EQ(targets, (std::vector<std::string>{dest + "same.txt", dest + "TF_Rename_2_same.txt",
                                                 dest + "TF_Rename_4_same.txt", dest + "other.txt"}));
    EXPECT_EQ(test::FileText(dest + "same.txt"), "from a");
    EXPECT_EQ(test::FileText(dest + "TF_Rename_2_same.txt"), "from b");
    EXPECT_EQ(test::FileText(dest + "TF_Rename_4_same.txt"), "from c");
    EXPECT_EQ(test::FileText(dest + "TF_Rename_1_same.txt"), "was there");
    EXPECT_EQ(test::FileText(dest + "TF_Rename_3_same.txt"), "came meanwhile");
    for (const auto& p : {a, b, c, d}) {
        EXPECT_FALSE(fs::exists(p));
        EXPECT_TRUE(files.Handled(p));
    }
}

TEST(MoveActions, AcrossFileSystemsACopyThatFailsKeepsTheSource) {
    ResultTree tree;
    test::ActionTree files(tree);
    const std::string dest = files.dir().folder() + "dest/";
    fs::create_directories(dest);
    const std::string moved = files.Add("a/one.txt", "one");
    const std::string kept = files.Add("b/two.txt", "two");
    const std::string changed = files.Add("c/three.txt", "three");
    // Rewrites the file after its node was made. The text grows from 5 to 13 bytes, so the file no
    // longer matches its record and has to be left alone.
    files.dir().write("c/three.txt", "three, edited");
    test::FakeFileLayer layer;
    // Makes the fake layer treat a move as one between file systems, where a rename is not
    // possible and the content has to be copied.
    layer.copyMoves = true;
    layer.FailOn(Op::Move, kept, EIO);
    test::TreeProgress quiet(tree);
    const ActionReport report = RunOverFiles(tree, CollectMarkedFiles(tree), quiet, [&](const MarkedFile& f) {
        return MoveIntoFolder(layer, f, MoveNaming{dest, "TF_Rename_", 1});
    });
    EXPECT_EQ(report.Handled, 1);
    // One failure does not end the run: the third file is still looked at after the second failed,
    // and the failures are listed in the order of the files.
    ASSERT_EQ(report.Failures.size(), 2u);
    EXPECT_EQ(report.Failures[0].Failure, FileFailure::NotRenamed);
    EXPECT_EQ(report.Failures[1].Failure, FileFailure::Changed);
    EXPECT_EQ(test::FileText(dest + "one.txt"), "one");
    // After a failed copy the source is whole and nothing of it remains at the target, so the user
    // can simply try again.
    EXPECT_EQ(test::FileText(kept), "two");
    EXPECT_FALSE(fs::exists(dest + "two.txt"));
    EXPECT_EQ(test::FileText(changed), "three, edited");
    EXPECT_TRUE(files.Handled(moved));
    EXPECT_FALSE(files.Handled(kept));
    EXPECT_FALSE(files.Handled(changed));
}

// A relative name is joined to the folder of the old file, and a path starting with "/" stands for
// itself. The last case is the subtle one: the input box cannot show the byte FF and puts the
// replacement character there, so a typed path that begins with the folder as shown is mapped back
// to its real bytes. Without that the rename would aim at a folder that does not exist.
TEST(MoveActions, ATypedNameIsTakenInTheFilesOwnFolder) {
    const std::string folder = "/data/f\xFF/";  // a folder whose name is no UTF-8
    const std::string shown = "/data/f\xEF\xBF\xBD/";  // as the input box shows it
    const std::pair<std::string, std::string> cases[] = {
        {"new.txt", folder + "new.txt"},
        {"sub/new.txt", folder + "sub/new.txt"},
        {"/elsewhere/new.txt", "/elsewhere/new.txt"},
        {shown + "new.txt", folder + "new.txt"},
    };
    for (const auto& [typed, path] : cases)
        EXPECT_EQ(NewNamePath(folder + "old.txt", typed), path) << typed;
}

TEST(MoveActions, RenameNeverReplacesAndAnUnchangedNameIsNoRename) {
    ResultTree tree;
    test::ActionTree files(tree);
    const std::string file = files.Add("a/file.txt", "mine");
    const std::string other = files.Add("a/other.txt", "other", false);
    test::FakeFileLayer layer;
    // The record is taken once and used for every attempt. That works because the refused ones
    // leave the file in place; the rename that succeeds has to come last, since it makes the
    // record's path out of date.
    const MarkedFile f = CollectMarkedFiles(tree).at(0);
    EXPECT_EQ(RenameFile(layer, f, other).Failure, FileFailure::TargetExists);
    EXPECT_EQ(RenameFile(layer, f, file).Result, FileResult::Outcome::Skipped);
    EXPECT_EQ(RenameFile(layer, f, files.folder() + "a/..").Failure, FileFailure::BadNewName);
    EXPECT_EQ(RenameFile(layer, f, files.folder() + "a/").Failure, FileFailure::BadNewName);
    // The target's folder is not created on the way, so a missing one makes the rename fail.
    EXPECT_EQ(RenameFile(layer, f, files.folder() + "nowhere/x.txt").Failure, FileFailure::NotRenamed);
    EXPECT_EQ(test::FileText(file), "mine");
    EXPECT_EQ(test::FileText(other), "other");
    const FileResult renamed = RenameFile(layer, f, files.folder() + "a/renamed.txt");
    EXPECT_TRUE(renamed.Handled());
    EXPECT_EQ(test::FileText(files.folder() + "a/renamed.txt"), "mine");
    EXPECT_FALSE(fs::exists(file));
}

TEST(MoveActions, TheJournalKeepsOldLinesAndRecordsEveryMove) {
    test::TempDir dir;
    const std::string dest = dir.folder();
    MoveJournal fresh;
    ASSERT_TRUE(fresh.Begin(dest, "17.12.2026 13:45:07"));
    fresh.Add("/a/x\xFF.txt", dest + "x\xFF.txt");  // names go in as their bytes
    ASSERT_TRUE(fresh.Write());
    EXPECT_EQ(test::FileText(dest + "TF_Content.txt"),
              "Created by Tandriflex - Date: 17.12.2026 13:45:07\r\n\r\n/a/x\xFF.txt -> " + dest + "x\xFF.txt\r\n");

    // A new object on the same folder acts like a later run. Begin has to take over what is on
    // disk, because Write puts out the old blocks and the new one, with an empty line between
    // them.
    MoveJournal again;
    ASSERT_TRUE(again.Begin(dest, "18.12.2026 08:00:00"));
    again.Add("/b/y", dest + "y");
    ASSERT_TRUE(again.Write());
    EXPECT_EQ(test::FileText(dest + "TF_Content.txt"),
              "Created by Tandriflex - Date: 17.12.2026 13:45:07\r\n\r\n/a/x\xFF.txt -> " + dest +
                  "x\xFF.txt\r\n\r\nCreated by Tandriflex - Date: 18.12.2026 08:00:00\r\n\r\n/b/y -> " + dest + "y\r\n");

    // A journal that cannot be read is never replaced.
    test::TempDir other;
    // A folder under the journal's name cannot be read as a file, whatever rights the tests run
    // with.
    fs::create_directory(other.path() / "TF_Content.txt");
    MoveJournal blocked;
    EXPECT_FALSE(blocked.Begin(other.folder(), "now"));
    // Write also refuses after a failed Begin; otherwise the caller who ignores the first result
    // would lose the old journal.
    EXPECT_FALSE(blocked.Write());
    EXPECT_TRUE(fs::is_directory(other.path() / "TF_Content.txt"));
}

}  // namespace
}  // namespace tf
