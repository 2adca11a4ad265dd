/*
 * Runs the commands that check and uncheck files in a ResultTree and compares the outcome by file
 * name. Each test is a table whose rows give the names checked before, the command to run and the
 * names expected after. For each row a new tree is filled, the starting names are checked, the
 * command runs and CheckedNames reads the state back. The first two tests share the store that
 * FillSelectionStore builds, while the last one builds its own groups, since there the order of
 * files within a group decides the result.
 */
#include "results/selection.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "support/selection_store.h"

namespace tf {
namespace {

using Names = std::set<std::string>;
using test::CheckedNames;
using test::FileNamed;

// first.bin is handled but holds the checked state; gone.jpg is handled and unchecked.
const Names kCandidates = {"readme.txt", "txt2html.exe", "NOTES", "photo.JPG", "photo.jpg", "second.bin", "third.bin"};

// The first set is taken by value, so the shared constants passed in stay as they are and the
// changed copy is returned.
Names With(Names names, const Names& more) {
    names.insert(more.begin(), more.end());
    return names;
}

// Erasing a name that is not in the set does nothing, so a misspelt name in a row is not noticed
// here but shows up as a failed comparison.
Names Without(Names names, const Names& less) {
    for (const auto& n : less)
        names.erase(n);
    return names;
}

// Built from kCandidates and therefore defined after it, as constants of one source file are
// initialised in the order they are written. It leaves out gone.jpg, which is handled and
// unchecked.
const Names kAllChecked = With(kCandidates, {"first.bin"});

// Takes the date from the tree itself, so the date rows name a file whose day they mean and need
// no number that would have to follow the store.
double DateOf(const ResultTree& tree, const std::string& name) { return tree.Node(FileNamed(tree, name))->Data.Date; }

TEST(Selection, EveryRuleAsATableOverASmallStore) {
    // The mount points are written with and without a trailing slash on purpose, and the rule has
    // to treat both alike. The rows capture this list by reference, which holds because they run
    // before the test returns.
    const std::vector<std::string> mounts = {"/", "/mnt/usb", "/data/sub/"};
    // The number in matched is the return value of the rule. In each row it equals the difference
    // in size between before and after, because no candidate starts in the state the rule sets,
    // and first.bin is not counted. For the root mount, six names after less the one before gives
    // 5.
    struct Case {
        const char* name;
        Names before;
        std::function<int32_t(ResultTree&)> rule;
        Names after;
        int32_t matched;
    };
    // The folder, text and extension rules take the checked flag last, the size and date rules
    // take it before the value. The rows "DATA" and "/data" show the two readings of a path part:
    // the first is found anywhere and in either case and marks four files, the second has to match
    // a folder name exactly and marks two.
    const Case cases[] = {
        {"folder: this folder only, not its subfolders nor another case",
         {"first.bin"}, [](ResultTree& t) { return CheckFilesInFolder(t, "/data/", true); },
         {"readme.txt", "first.bin"}, 1},
        {"folder: given without its trailing slash", {"first.bin"},
         [](ResultTree& t) { return CheckFilesInFolder(t, "/data", true); }, {"readme.txt", "first.bin"}, 1},
        {"folder: empty matches nothing", {"first.bin"}, [](ResultTree& t) { return CheckFilesInFolder(t, "", true); },
         {"first.bin"}, 0},
        // "/data" holds "/data/sub/" but not "/database/" nor "/Data/".
        {"below: a prefix ending in a slash", {"first.bin"},
         [](ResultTree& t) { return CheckFilesBelowFolder(t, "/data", true); },
         {"readme.txt", "txt2html.exe", "first.bin"}, 2},
        {"below: unchecking", kAllChecked, [](ResultTree& t) { return CheckFilesBelowFolder(t, "/data/", false); },
         Without(kAllChecked, {"readme.txt", "txt2html.exe"}), 2},
        {"below: the handled file is not touched", {"first.bin"},
         [](ResultTree& t) { return CheckFilesBelowFolder(t, "/mnt/", true); }, {"photo.jpg", "first.bin"}, 1},
        // "/" holds /data/ and /mnt/usb2/ but not the file systems mounted at /data/sub/ and /mnt/usb/.
        {"mount: the root file system without those mounted below it", {"first.bin"},
         [&](ResultTree& t) { return CheckFilesOnMount(t, "/", mounts, true); },
         {"readme.txt", "NOTES", "photo.JPG", "second.bin", "third.bin", "first.bin"}, 5},
        {"mount: a mount point given without its slash", {"first.bin"},
         [&](ResultTree& t) { return CheckFilesOnMount(t, "/mnt/usb", mounts, true); }, {"photo.jpg", "first.bin"}, 1},
        {"mount: unchecking", kAllChecked, [&](ResultTree& t) { return CheckFilesOnMount(t, "/data/sub/", mounts, false); },
         Without(kAllChecked, {"txt2html.exe"}), 1},
        {"path part: found without regard to case", {"first.bin"},
         [](ResultTree& t) { return CheckFilesWherePathContains(t, "DATA", true); },
         {"readme.txt", "txt2html.exe", "NOTES", "photo.JPG", "first.bin"}, 4},
        {"path part: a text beginning with a slash names a folder", {"first.bin"},
         [](ResultTree& t) { return CheckFilesWherePathContains(t, "/data", true); },
         {"readme.txt", "txt2html.exe", "first.bin"}, 2},
        {"path part: empty matches nothing", {"first.bin"},
         [](ResultTree& t) { return CheckFilesWherePathContains(t, "", true); }, {"first.bin"}, 0},
        {"name part: TXT finds readme.txt and txt2html.exe alike", {"first.bin"},
         [](ResultTree& t) { return CheckFilesWhereNameContains(t, "TXT", true); },
         {"readme.txt", "txt2html.exe", "first.bin"}, 2},
        {"name part: unchecking", kAllChecked, [](ResultTree& t) { return CheckFilesWhereNameContains(t, "photo", false); },
         Without(kAllChecked, {"photo.JPG", "photo.jpg"}), 2},
        {"extension: without regard to case", {"first.bin"},
         [](ResultTree& t) { return CheckFilesByExtension(t, ".jpg", true); }, {"photo.JPG", "photo.jpg", "first.bin"}, 2},
        {"extension: none matches the names without one", {"first.bin"},
         [](ResultTree& t) { return CheckFilesByExtension(t, LowerExtension("NOTES"), true); }, {"NOTES", "first.bin"}, 1},
        {"size", {"first.bin"}, [](ResultTree& t) { return CheckFilesBySize(t, true, 300); },
         {"second.bin", "third.bin", "first.bin"}, 2},
        {"size: unchecking", kAllChecked, [](ResultTree& t) { return CheckFilesBySize(t, false, 100); },
         Without(kAllChecked, {"readme.txt", "txt2html.exe", "NOTES"}), 3},
        // 08:00 and 17:00 of one day are one date, 23:59 and 00:01 of the next day are not.
        {"date: the calendar day of 08:00", {"first.bin"},
         [](ResultTree& t) { return CheckFilesByDate(t, true, DateOf(t, "readme.txt")); },
         {"readme.txt", "txt2html.exe", "photo.JPG", "first.bin"}, 3},
        {"date: 00:01 of the next day", {"first.bin"},
         [](ResultTree& t) { return CheckFilesByDate(t, true, DateOf(t, "NOTES")); }, {"NOTES", "first.bin"}, 1},
        {"date: no number matches nothing", {"first.bin"},
         [](ResultTree& t) { return CheckFilesByDate(t, true, std::nan("")); }, {"first.bin"}, 0},
    };
    // The checks in this loop are EXPECTs, so one failing row does not hide the rows after it, and
    // the trace puts the name of the row into the message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResultTree tree;
        test::FillSelectionStore(tree);
        // The tree has to be filled first, as the names are set on its nodes.
        test::SetCheckedNames(tree, c.before);
        // The rule changes the tree as it runs, so its count is taken before the names are read
        // back.
        EXPECT_EQ(c.rule(tree), c.matched);
        EXPECT_EQ(CheckedNames(tree), c.after);
    }
}

TEST(Selection, WholeTreeAndGroupCommandsTouchOnlyWhatTheyMay) {
    struct Case {
        const char* name;
        Names before;
        std::function<void(ResultTree&)> command;
        Names after;
    };
    // Builds a command from its arguments and captures them by value, since they are gone by the
    // time the command is called. The focused file is looked up only then, because the tree does
    // not exist yet when the table is made.
    const auto group = [](const char* focus, bool checked, bool includeFocused) {
        return [=](ResultTree& t) { CheckGroupOf(t, FileNamed(t, focus), checked, includeFocused); };
    };
    // CheckNodes sets the state given by its second argument unless the third asks for a toggle.
    // In the toggle row readme.txt goes from checked to unchecked, the other six candidates become
    // checked and first.bin stays, which is kAllChecked without readme.txt.
    const Case cases[] = {
        {"check all", {"first.bin"}, [](ResultTree& t) { CheckNodes(t, true, false); }, kAllChecked},
        {"uncheck all", kAllChecked, [](ResultTree& t) { CheckNodes(t, false, false); }, {"first.bin"}},
        // A handled file that still holds the checked state is not touched.
        {"toggle", {"readme.txt", "first.bin"}, [](ResultTree& t) { CheckNodes(t, false, true); },
         Without(kAllChecked, {"readme.txt"})},
        // The group commands write the handled sibling too; it stays unmarked.
        {"group checked", {"first.bin"}, group("photo.jpg", true, true),
         {"photo.JPG", "photo.jpg", "gone.jpg", "first.bin"}},
        {"group unchecked", kAllChecked, group("photo.jpg", false, true), Without(kAllChecked, {"photo.JPG", "photo.jpg"})},
        {"group but the focused file", {"first.bin"}, group("photo.jpg", true, false), {"photo.JPG", "gone.jpg", "first.bin"}},
        {"group but the focused file, unchecked", kAllChecked, group("photo.jpg", false, false),
         Without(kAllChecked, {"photo.JPG"})},
        {"group of a handled file: nothing", {"first.bin"}, group("gone.jpg", true, true), {"first.bin"}},
        {"group of a group node: nothing", {"first.bin"},
         [](ResultTree& t) { EXPECT_FALSE(CheckGroupOf(t, NodeRef{0, -1}, true, true)); }, {"first.bin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResultTree tree;
        test::FillSelectionStore(tree);
        test::SetCheckedNames(tree, c.before);
        c.command(tree);
        EXPECT_EQ(CheckedNames(tree), c.after);
    }
}

// Of a, b, c, d in that order: checking all but the first leaves a as it was; a file already handled
// is no longer there to keep, so the first one left is kept instead. A group of one keeps its file.
TEST(Selection, AllButFirstOrLastKeepsOneFileOfEachGroupUnchecked) {
    // The handled field holds a full path, folder and name together, while the other fields hold
    // bare names. A plain function pointer is enough for the command, as these rows capture
    // nothing.
    struct Case {
        const char* name;
        void (*command)(ResultTree&);
        Names before;
        const char* handled;
        Names after;
    };
    // In the row with the first file handled, /k1/a drops out, b becomes the first one left and is
    // kept, and only c and d are checked. The last row mirrors it: without d, c is kept and a and
    // b are checked.
    const Case cases[] = {
        {"but first, the first checked", CheckAllButFirstOfEachGroup, {"a"}, "", {"a", "b", "c", "d"}},
        {"but first, the first unchecked", CheckAllButFirstOfEachGroup, {}, "", {"b", "c", "d"}},
        {"but last", CheckAllButLastOfEachGroup, {}, "", {"a", "b", "c"}},
        {"but first, the first handled", CheckAllButFirstOfEachGroup, {}, "/k1/a", {"c", "d"}},
        {"but last, the last handled", CheckAllButLastOfEachGroup, {}, "/k4/d", {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto folders = std::make_shared<FolderTable>();
        // Registers the folder and stores what the table returns in the file record, so a record
        // only has a meaning together with this table.
        const auto file = [&](const char* folder, const char* name) {
            return Datei{name, folders->RegisterFolder(folder), 5, "X", 0};
        };
        SearchResult r;
        r.Groups = {{"X", {file("/k1/", "a"), file("/k2/", "b"), file("/k3/", "c"), file("/k4/", "d")}},
                    {"Y", {file("/k5/", "single")}}};
        // The result needs the same table the files were registered in before the tree is filled
        // from it.
        r.Folders = folders;
        ResultTree tree;
        FillFromSearchResult(tree, r);
        test::SetCheckedNames(tree, c.before);
        // Comes after the starting state is set and before the command, so that the command
        // already finds the file handled.
        tree.DisableFileNode(c.handled);
        c.command(tree);
        EXPECT_EQ(CheckedNames(tree), c.after);
    }
}

}  // namespace
}  // namespace tf
