/*
 * Runs the trash and delete actions over real files in a temporary tree and checks that a file is
 * handled only while it is still the one the search recorded. A ResultTree holds the checked
 * nodes, CollectMarkedFiles takes them out as MarkedFile records, and RunOverFiles hands these to
 * a step while TreeProgress can stop the run, uncheck a node or replace the tree from its
 * callback. Faults are put in place after the files are added and before the run, because the
 * comparison needs a record of the earlier state. The last test feeds a hand-made report to
 * UnfinishedRunText and touches no files.
 */
#include "results/file_actions.h"
#include "results/file_action_texts.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "support/action_tree.h"
#include "support/fake_file_layer.h"
#include "support/fake_trash.h"
#include "support/test_env.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using Op = test::FakeFileLayer::Op;

// A file with the same contents that takes the old one's name, as an editor that saves anew does.
void ReplaceWithCopy(const std::string& path) {
    const std::string content = test::FileText(path);
    const std::string temp = path + ".new";
    // The copy is written while the old file still exists, so the two cannot share an inode. The
    // rename then puts the new inode under the old name: size and contents agree, and the identity
    // tells them apart.
    test::WriteFile(temp, content);
    fs::rename(temp, path);
}

void TouchLater(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    // Moves the modification time five seconds ahead and keeps the access time. A rewrite of equal
    // length within the same clock tick as the first write could otherwise leave size and time
    // unchanged, and the rewrite would not show.
    const struct timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + 5, st.st_mtim.tv_nsec}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// What stands under a name: a file and its contents, a link and its target, a folder, or nothing.
std::string State(const std::string& path) {
    // symlink_status looks at the name itself. With status() a link to keep.txt would be described
    // as a regular file, and the link test below could never succeed.
    const auto st = fs::symlink_status(path);
    if (fs::is_symlink(st))
        return "link to " + fs::read_symlink(path).string();
    if (fs::is_directory(st))
        return "folder";
    return fs::exists(st) ? "file " + test::FileText(path) : "nothing";
}

enum class Kind { Trash, Delete };

// One thing that can happen to a checked file between search and action, with the outcome expected
// from each action. The two differ only where a single device fails: a refusing trash does not
// hinder a delete, and a failing unlink does not hinder the trash.
struct Case {
    const char* name;
    // What happens to the file after the search; Keep is a file that is not checked.
    std::function<void(const std::string& path, const std::string& keep, test::FakeFileLayer&, test::FakeTrash&)> after;
    FileFailure trash;   // None: the file is handled
    FileFailure remove;
};

// The position in this list ties a case to its file: case i works on paths[i]. Of the eleven cases
// three end in None for each action, so eight failures are expected per run.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"untouched", nullptr, FileFailure::None, FileFailure::None},
        {"grown", [](auto& p, auto&, auto&, auto&) { test::WriteFile(p, "untouched contents plus more"); },
         FileFailure::Changed, FileFailure::Changed},
        {"rewritten in place", [](auto& p, auto&, auto&, auto&) { test::WriteFile(p, "UNTOUCHED!"); TouchLater(p); },
         FileFailure::Changed, FileFailure::Changed},
        {"replaced by a copy", [](auto& p, auto&, auto&, auto&) { ReplaceWithCopy(p); },
         FileFailure::Replaced, FileFailure::Replaced},
        {"removed", [](auto& p, auto&, auto&, auto&) { fs::remove(p); }, FileFailure::Missing, FileFailure::Missing},
        {"symbolic link in its place",
         [](auto& p, auto& keep, auto&, auto&) { fs::remove(p); fs::create_symlink(keep, p); },
         FileFailure::NotRegular, FileFailure::NotRegular},
        {"folder in its place", [](auto& p, auto&, auto&, auto&) { fs::remove(p); fs::create_directory(p); },
         FileFailure::NotRegular, FileFailure::NotRegular},
        // Its data keeps another name: removing this one loses nothing.
        {"second hard link", [](auto& p, auto&, auto&, auto&) { fs::create_hard_link(p, p + ".link"); },
         FileFailure::None, FileFailure::None},
        {"trash refuses", [](auto& p, auto&, auto&, test::FakeTrash& t) { t.refuse.insert(p); },
         FileFailure::TrashRefused, FileFailure::None},
        {"delete refused", [](auto& p, auto&, test::FakeFileLayer& l, auto&) { l.FailOn(Op::Unlink, p, EACCES); },
         FileFailure::None, FileFailure::NotDeleted},
        {"cannot be looked at", [](auto& p, auto&, test::FakeFileLayer& l, auto&) { l.FailOn(Op::LinkStat, p, EACCES); },
         FileFailure::NoAccess, FileFailure::NoAccess},
    };
    return cases;
}

class FileActionTable : public ::testing::TestWithParam<Kind> {};

TEST_P(FileActionTable, HandlesOnlyTheFileTheSearchFoundAndReportsEveryOther) {
    const Kind kind = GetParam();
    ResultTree tree;
    test::ActionTree files(tree);
    test::TempDir trashDir;
    test::FakeTrash trash(trashDir.folder());
    test::FakeFileLayer layer;
    const std::string keep = files.Add("keep.txt", "kept", false);
    std::vector<std::string> paths;
    for (size_t i = 0; i < Cases().size(); ++i)
        paths.push_back(files.Add("f" + std::to_string(i) + "/file.txt", "untouched!", true, static_cast<int>(i % 3)));
    for (size_t i = 0; i < Cases().size(); ++i)
        if (Cases()[i].after)
            Cases()[i].after(paths[i], keep, layer, trash);
    std::vector<std::string> before;  // what each checked path holds once the faults are in place
    for (const auto& p : paths)
        before.push_back(State(p));

    test::TreeProgress progress(tree);
    const auto marked = CollectMarkedFiles(tree);
    ASSERT_EQ(marked.size(), Cases().size());
    // The same runner serves both actions and only the step differs. The FileFailure it returns
    // decides whether the file counts as handled or goes into Failures.
    const ActionReport report = RunOverFiles(tree, marked, progress, [&](const MarkedFile& f) {
        return kind == Kind::Trash ? TrashFile(layer, trash, f) : DeleteFile(layer, f);
    });

    EXPECT_EQ(report.End, RunEnd::Done);
    std::map<std::string, FailedFile> failures;
    for (const auto& f : report.Failures)
        failures[f.Path] = f;
    EXPECT_EQ(failures.size(), report.Failures.size());  // each file is reported once
    int handled = 0;
    for (size_t i = 0; i < Cases().size(); ++i) {
        SCOPED_TRACE(Cases()[i].name);
        const FileFailure expected = kind == Kind::Trash ? Cases()[i].trash : Cases()[i].remove;
        if (expected == FileFailure::None) {
            ++handled;
            EXPECT_TRUE(files.Handled(paths[i]));
            // fs::exists on a plain path follows links and calls a dangling one absent; the status
            // of the name itself shows that nothing at all is left there.
            EXPECT_FALSE(fs::exists(fs::symlink_status(paths[i])));
            continue;
        }
        ASSERT_EQ(failures.count(paths[i]), 1u);
        EXPECT_EQ(failures[paths[i]].Failure, expected);
        // Nothing happened to it, and its node is still checked for a later try.
        EXPECT_TRUE(tree.IsMarked(files.RefOf(paths[i])));
        EXPECT_EQ(State(paths[i]), before[i]);
    }
    EXPECT_EQ(report.Handled + report.Failures.size(), Cases().size());
    EXPECT_EQ(report.Handled, handled);
    // "untouched!" is 10 bytes, so three handled files give 30. The file with a second hard link
    // counts in full although its data stays on disk.
    EXPECT_EQ(report.HandledBytes, handled * 10);
    EXPECT_EQ(test::FileText(keep), "kept");
    EXPECT_FALSE(files.Handled(keep));
    for (const auto& p : paths) {
        if (fs::exists(p + ".link")) {
            EXPECT_EQ(test::FileText(p + ".link"), "untouched!");
        }
    }
    if (kind == Kind::Trash) {
        // Every handled file is in the trash with its contents.
        ASSERT_EQ(trash.taken.size(), static_cast<size_t>(handled));
        for (size_t i = 0; i < trash.taken.size(); ++i)
            EXPECT_EQ(test::FileText(trash.InTrash(i)), "untouched!");
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, FileActionTable, ::testing::Values(Kind::Trash, Kind::Delete),
                         [](const auto& info) { return info.param == Kind::Trash ? "Trash" : "Delete"; });

TEST(FileActions, AStoppedRunLeavesTheRestAndAReplacedTreeEndsTheRun) {
    ResultTree tree;
    test::ActionTree files(tree);
    test::FakeFileLayer layer;
    std::vector<std::string> paths;
    for (int i = 0; i < 5; ++i)
        paths.push_back(files.Add("f" + std::to_string(i), "data"));
    const auto remove = [&](const MarkedFile& f) { return DeleteFile(layer, f); };

    test::TreeProgress stopping(tree);
    // Files 0 and 1 are deleted before the run stops. Files 2 to 4 stay on disk and stay checked,
    // which the next run builds on.
    stopping.stopAfter = 2;
    ActionReport report = RunOverFiles(tree, CollectMarkedFiles(tree), stopping, remove);
    EXPECT_EQ(report.End, RunEnd::Stopped);
    EXPECT_EQ(report.Handled, 2);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(fs::exists(paths[i]), i >= 2) << i;
        EXPECT_EQ(files.Handled(paths[i]), i < 2) << i;
    }

    // Events of the run load another result: nothing more is touched.
    test::TreeProgress replacing(tree);
    // This run starts with files 2, 3 and 4. After the first of them the tree is replaced by a
    // copy of its own groups, so the nodes look the same, yet the run has to end: the collected
    // entries belong to the tree they were taken from.
    replacing.onContinue = [&] {
        if (replacing.done == 1)
            tree.Replace(std::vector<TreeGroup>(tree.Groups()), tree.Folders());
    };
    report = RunOverFiles(tree, CollectMarkedFiles(tree), replacing, remove);
    EXPECT_EQ(report.End, RunEnd::TreeReplaced);
    EXPECT_EQ(report.Handled, 1);
    EXPECT_TRUE(fs::exists(paths[3]));
    EXPECT_TRUE(fs::exists(paths[4]));
    // Also when the tree was replaced between taking the files and the run.
    const auto taken = CollectMarkedFiles(tree);
    tree.Replace(std::vector<TreeGroup>(tree.Groups()), tree.Folders());
    test::TreeProgress later(tree);
    EXPECT_EQ(RunOverFiles(tree, taken, later, remove).End, RunEnd::TreeReplaced);
    EXPECT_TRUE(fs::exists(paths[4]));
}

TEST(FileActions, AFileUncheckedDuringTheRunIsPassedOverAndAFailingStepEndsIt) {
    ResultTree tree;
    test::ActionTree files(tree);
    test::FakeFileLayer layer;
    const std::string a = files.Add("a", "1"), b = files.Add("b", "2"), c = files.Add("c", "3");
    test::TreeProgress progress(tree);
    // b is unchecked while it already stands in the collected list, so the runner has to ask the
    // tree again before it touches a file. b then counts neither as handled nor as failed.
    progress.onContinue = [&] { tree.SetCheckState(files.RefOf(b), kUnchecked); };
    ActionReport report = RunOverFiles(tree, CollectMarkedFiles(tree), progress, [&](const MarkedFile& f) {
        // The exception must not leave RunOverFiles: the run ends as Failed, names c as the file
        // it broke on and keeps the count for a.
        if (f.Path == c)
            throw std::runtime_error("broken");
        return DeleteFile(layer, f);
    });
    EXPECT_EQ(report.End, RunEnd::Failed);
    EXPECT_EQ(report.Handled, 1);
    ASSERT_EQ(report.Failures.size(), 1u);
    EXPECT_EQ(report.Failures[0].Path, c);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_TRUE(fs::exists(b));
    EXPECT_TRUE(fs::exists(c));
    EXPECT_FALSE(files.Handled(b));
}

TEST(FileActions, ALoadedResultIsCheckedByTypeAndSizeOnly) {
    ResultTree tree;
    test::ActionTree files(tree);
    const std::string copy = files.Add("copy", "0123456789");
    const std::string grown = files.Add("grown", "0123456789");
    const std::string link = files.Add("link", "0123456789");
    const std::string keep = files.Add("keep", "kept", false);
    // From here on type and the size of 10 bytes are what is left to compare: the copy has 10 and
    // passes, the grown file has 11.
    files.DropStamps();
    ReplaceWithCopy(copy);
    test::WriteFile(grown, "0123456789+");
    fs::remove(link);
    // keep is four bytes long, so a check that followed the link would see a regular file of the
    // wrong size and answer Changed, not NotRegular.
    fs::create_symlink(keep, link);
    const auto marked = CollectMarkedFiles(tree);
    ASSERT_EQ(marked.size(), 3u);
    test::FakeFileLayer layer;
    EXPECT_EQ(CheckStillSearched(layer, marked[0]), FileFailure::None);  // without an identity a copy passes
    EXPECT_EQ(CheckStillSearched(layer, marked[1]), FileFailure::Changed);
    EXPECT_EQ(CheckStillSearched(layer, marked[2]), FileFailure::NotRegular);
}

TEST(FileActions, TheClosingTextNamesEveryFileLeftAndALongListGoesIntoTheDetails) {
    ActionReport report;
    report.End = RunEnd::Stopped;
    report.Handled = 3;
    report.HandledBytes = 1234567;
    for (int i = 0; i < 17; ++i)
        report.Failures.push_back(FailedFile{"/d/f" + std::to_string(i), FileFailure::Changed, 0, {}});
    // Byte FF is never valid in UTF-8 and has to appear as the replacement character. The
    // temporary name goes into the text because the file now stands under that name.
    report.Failures[1] = FailedFile{"/d/w\xFF", FileFailure::WipeIncomplete, ENOSPC, "/d/$12-3.tmp"};
    std::string details;
    const std::string text = UnfinishedRunText(report, 20, 2, true, details);
    // 3 handled and 17 failed files make the 20. Seventeen lines are too many for the message,
    // which gives their count and leaves the names to details.
    EXPECT_EQ(text, "3 of 20 files processed, 1.234.567 bytes released.\r\n"
                    "The run was stopped; the other files are untouched.\r\n\r\nNot processed:\r\n"
                    "17 files, in the list below.\r\n");
    // rfind with position 0 tests for a prefix, so the order of the entries counts too. Error code
    // 0 adds no system message, while ENOSPC is followed by its text in brackets.
    EXPECT_EQ(details.rfind("/d/f0: changed since the search\n"
                            "/d/w\xEF\xBF\xBD: overwriting failed; the file is now named /d/$12-3.tmp (No space left on device)\n",
                            0),
              0u)
        << details;
    EXPECT_NE(details.find("/d/f16: changed since the search\n"), std::string::npos);

    // Two failures are few enough to be named in the message itself. details still holds the long
    // list from the first call and has to be emptied.
    report.Failures.resize(2);
    EXPECT_NE(UnfinishedRunText(report, 20, 1, false, details).find("/d/f0: seit der Suche verändert\r\n"), std::string::npos);
    EXPECT_TRUE(details.empty());
}

}  // namespace
}  // namespace tf
