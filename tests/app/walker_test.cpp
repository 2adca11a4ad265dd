/*
 * Builds small real folder trees in temporary storage, walks them with FileWalker and compares
 * files taken and progress events with what the tree is known to hold. WalkerTree mixes regular
 * files, links, a fifo and an empty folder, and its Walk helper turns one run into a Trace that
 * most of its tests check. DeepTree is a long chain of folders for walks with few folders kept
 * open. Directory order is not fixed, so results are compared as sets, counts or relative order.
 * Control during a walk comes from the OnProgress callback or from calls between two Next steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "app/search/file_walker.h"
#include "support/test_env.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using Files = std::set<std::string>;

// The '.' also ends the last hex escape: a hex digit placed right after \xfe would be read as part
// of that escape.
const char* const kOdd = "odd\xff\xfe.bin";  // not valid UTF-8

// What one walk did, with paths relative to the search folder.
struct Trace {
    Files Taken;
    std::vector<std::string> Log;  // "event <folder>" and "file <path>" in order
    int Events = 0;
};

// Googletest constructs a new fixture for each test, so a test may add to its tree, as the hard
// link test does, without disturbing the others.
class WalkerTree : public ::testing::Test {
protected:
    // Each file's content is its own relative path, except for "empty" and kOdd. A failed ASSERT
    // here is fatal, and googletest then skips the test body.
    void SetUp() override {
        root_ = dir_.folder();
        for (const char* f : {"a.txt", ".hidden", "readonly.dat", "star*name.txt", "sub/b.JPG",
                              "sub/deep/c.jpg", "sub2/d.txt"})
            dir_.write(f, f);
        dir_.write("empty", "");
        dir_.write(kOdd, "odd");
        ASSERT_EQ(chmod((root_ + "readonly.dat").c_str(), 0444), 0);
        // Link targets are relative, so they resolve from the folder that holds the link, wherever
        // the temporary folder lies.
        ASSERT_EQ(symlink("a.txt", (root_ + "link_file").c_str()), 0);
        ASSERT_EQ(symlink("sub", (root_ + "link_dir").c_str()), 0);
        ASSERT_EQ(mkfifo((root_ + "fifo").c_str(), 0644), 0);
        fs::create_directory(root_ + "emptydir");
    }

    // Must list exactly the regular files SetUp creates. Links, the fifo and folders are left out
    // because the walk is expected not to take them.
    static Files AllFiles() {
        return {".hidden", "a.txt", "empty", kOdd, "readonly.dat", "star*name.txt",
                "sub/b.JPG", "sub/deep/c.jpg", "sub2/d.txt"};
    }
    static Files Without(Files files, const Files& gone) {
        for (const auto& f : gone)
            files.erase(f);
        return files;
    }

    WalkerOptions Options() const {
        WalkerOptions o;
        o.Folder = root_;
        return o;
    }

    // Needs root_ to end in '/', as the other path concatenations do. The search folder itself
    // becomes "", so its events are logged as "event ". A path not under root_ gets a prefix that
    // matches no expected name, so it fails the comparison instead of passing unnoticed.
    std::string Rel(const std::string& path) const {
        return path.compare(0, root_.size(), root_) == 0 ? path.substr(root_.size()) : "OUTSIDE:" + path;
    }

    // Runs a walk to its end and records it. The hook runs after the event is counted and logged,
    // so an event in which the hook leaves or stops still appears in the Trace.
    Trace Walk(WalkerOptions options, const std::function<void(FileWalker&)>& hook = {}) const {
        FileWalker walker(std::move(options));
        Trace t;
        walker.OnProgress = [&](FileWalker& w) {
            ++t.Events;
            t.Log.push_back("event " + Rel(w.CurrentFolder()));
            if (hook)
                hook(w);
        };
        while (walker.Next()) {
            const WalkEntry& e = walker.Current();
            EXPECT_EQ(e.Folder, walker.CurrentFolder());
            // Holds only if Folder ends in '/', since nothing is put between the two parts.
            EXPECT_EQ(e.FullPath, e.Folder + e.Name);
            t.Taken.insert(Rel(e.FullPath));
            t.Log.push_back("file " + Rel(e.FullPath));
        }
        EXPECT_FALSE(walker.Next());  // over is over
        return t;
    }

    // Oracle: every listing entry of every real folder of the tree, "." and ".." included.
    int ListingEntries() const {
        // For the tree from SetUp this gives 26: 2 here, 16 entries found by the iterator, and 2
        // for each of the folders sub, sub/deep, sub2 and emptydir.
        int n = 2;  // the search folder's own "." and ".."
        for (const auto& e : fs::recursive_directory_iterator(root_)) {
            ++n;
            // is_directory() follows links, so link_dir would pass it. The iterator does not
            // descend into links by default, so link_dir counts as one entry without "." and "..".
            if (e.is_directory() && !e.is_symlink())
                n += 2;
        }
        return n;
    }

    test::TempDir dir_;
    std::string root_;
};

TEST_F(WalkerTree, TakesRegularFilesOnlyAndNeverFollowsLinks) {
    const Trace t = Walk(Options());
    EXPECT_EQ(t.Taken, AllFiles());  // no link_file, no fifo, nothing through link_dir
    EXPECT_EQ(std::count(t.Log.begin(), t.Log.end(), "event link_dir/"), 0);
}

TEST_F(WalkerTree, EntryDescribesTheFileAsOnDisk) {
    // A second name for the same inode raises the link count to 2. The name "hard" does not match
    // the mask below, so the walk still yields one file.
    ASSERT_EQ(link((root_ + kOdd).c_str(), (root_ + "sub2/hard").c_str()), 0);
    WalkerOptions o = Options();
    o.IncludeWildcards = {"*odd*"};
    FileWalker walker(o);
    ASSERT_TRUE(walker.Next());
    const WalkEntry& e = walker.Current();
    EXPECT_EQ(e.Name, kOdd);
    EXPECT_EQ(e.Folder, root_);
    struct stat st;
    ASSERT_EQ(lstat(e.FullPath.c_str(), &st), 0);  // the bytes of the name open the file
    EXPECT_EQ(e.Size, 3);
    EXPECT_EQ(e.Dev, st.st_dev);
    EXPECT_EQ(e.Ino, st.st_ino);
    EXPECT_EQ(e.Links, 2u);
    EXPECT_EQ(e.MTime.tv_sec, st.st_mtim.tv_sec);
    EXPECT_EQ(e.MTime.tv_nsec, st.st_mtim.tv_nsec);
    EXPECT_EQ(e.ATime.tv_nsec, st.st_atim.tv_nsec);
    EXPECT_FALSE(walker.Next());
}

TEST_F(WalkerTree, EventsComeForEveryEntryNotTakenAndFoldersComeFirst) {
    for (const std::vector<std::string>& include : {std::vector<std::string>{}, {"*.jpg"}}) {
        SCOPED_TRACE(include.empty() ? "no mask" : include[0]);
        WalkerOptions o = Options();
        o.IncludeWildcards = include;
        const Trace t = Walk(o);
        ASSERT_FALSE(t.Log.empty());
        EXPECT_EQ(t.Log.front(), "event ");  // the search folder, before any of its entries
        // The 1 is the opening of the search folder, which is no entry of a listing. With 26
        // entries, no mask takes 9 files and leaves 18 events; "*.jpg" takes 2 and leaves 25.
        EXPECT_EQ(t.Events, 1 + ListingEntries() - static_cast<int>(t.Taken.size()));
        for (const char* folder : {"sub/", "sub/deep/", "sub2/", "emptydir/"}) {
            const auto entered = std::find(t.Log.begin(), t.Log.end(), std::string("event ") + folder);
            ASSERT_NE(entered, t.Log.end()) << folder;
            // rfind with position 0 tests only for a prefix and returns 0 on a match. No file
            // below a folder may be logged before that folder's first event.
            for (auto it = t.Log.begin(); it != entered; ++it)
                EXPECT_NE(it->rfind(std::string("file ") + folder, 0), 0u) << *it << " before " << folder;
        }
    }
}

TEST_F(WalkerTree, LeavingAFolderSkipsItsRestButTheParentGoesOn) {
    struct Case {
        const char* Folder;
        int Calls;  // LeaveFolder calls in the one event
        Files Gone;
    };
    const Case cases[] = {
        {"sub/", 1, {"sub/b.JPG", "sub/deep/c.jpg"}},
        {"sub/deep/", 1, {"sub/deep/c.jpg"}},
        {"sub/deep/", 2, {"sub/deep/c.jpg"}},  // one folder per event, however often it is asked
        {"emptydir/", 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Folder) + " x" + std::to_string(c.Calls));
        bool left = false;
        const Trace t = Walk(Options(), [&](FileWalker& w) {
            // The flag limits the hook to the first event in the folder. If the walk went on
            // listing there, later events would be logged and the count of 1 below would fail.
            if (!left && Rel(w.CurrentFolder()) == c.Folder) {
                left = true;
                for (int i = 0; i < c.Calls; ++i)
                    w.LeaveFolder();
            }
        });
        EXPECT_TRUE(left);
        EXPECT_EQ(t.Taken, Without(AllFiles(), c.Gone));
        EXPECT_EQ(std::count(t.Log.begin(), t.Log.end(), std::string("event ") + c.Folder), 1);
    }
}

TEST_F(WalkerTree, LeavingTheSearchFolderEndsTheWalk) {
    // At its first event: nothing is listed.
    Trace t = Walk(Options(), [](FileWalker& w) { w.LeaveFolder(); });
    EXPECT_TRUE(t.Taken.empty());
    EXPECT_EQ(t.Events, 1);

    // Between steps, after a file of the search folder was taken: nothing more comes.
    FileWalker walker(Options());
    int eventsAfter = 0;
    walker.OnProgress = [&](FileWalker&) { ++eventsAfter; };
    // Steps until the current file lies directly in the search folder. Files from subfolders may
    // come first, depending on directory order.
    while (walker.Next() && walker.Current().Folder != root_) {
    }
    ASSERT_EQ(walker.Current().Folder, root_);
    walker.LeaveFolder();
    // Events up to this point belong to the steps already made; only those raised by the next call
    // matter.
    eventsAfter = 0;
    EXPECT_FALSE(walker.Next());
    EXPECT_EQ(eventsAfter, 0);
}

TEST_F(WalkerTree, StopEndsTheWalkForGood) {
    // Stop is tried before the first Next, inside a callback and between steps, as each reaches
    // the walker in a different state.
    enum class When { BeforeStart, InFirstEvent, AfterFirstFile, InSubfolderEvent };
    for (When when : {When::BeforeStart, When::InFirstEvent, When::AfterFirstFile, When::InSubfolderEvent}) {
        SCOPED_TRACE(static_cast<int>(when));
        FileWalker walker(Options());
        int events = 0;
        walker.OnProgress = [&](FileWalker& w) {
            ++events;
            if ((when == When::InFirstEvent && events == 1) ||
                (when == When::InSubfolderEvent && w.CurrentFolder() != root_))
                w.Stop();
        };
        if (when == When::BeforeStart)
            walker.Stop();
        int taken = 0;
        while (walker.Next()) {
            ++taken;
            if (when == When::AfterFirstFile)
                walker.Stop();
        }
        const int eventsAtEnd = events;
        EXPECT_TRUE(walker.Stopped());
        EXPECT_FALSE(walker.Next());
        EXPECT_FALSE(walker.Next());
        EXPECT_EQ(events, eventsAtEnd);
        // Holds for the subfolder case too: a folder's event precedes its files, so at most the 6
        // files of the search folder can have been taken by then, out of 9.
        EXPECT_LT(taken, static_cast<int>(AllFiles().size()));
        if (when == When::BeforeStart) {
            EXPECT_EQ(events, 0);
        }
        if (when == When::InFirstEvent || when == When::BeforeStart) {
            EXPECT_EQ(taken, 0);
        }
        if (when == When::AfterFirstFile) {
            EXPECT_EQ(taken, 1);
        }
    }
}

TEST_F(WalkerTree, WithoutRecurseOnlyTheSearchFolderIsListed) {
    WalkerOptions o = Options();
    o.Recurse = false;
    const Trace t = Walk(o);
    EXPECT_EQ(t.Taken, Without(AllFiles(), {"sub/b.JPG", "sub/deep/c.jpg", "sub2/d.txt"}));
    for (const auto& line : t.Log) {
        if (line.rfind("event ", 0) == 0) {
            EXPECT_EQ(line, "event ");
        }
    }
}

TEST_F(WalkerTree, AttributeFiltersExcludeOnlyWhatThisSystemHas) {
    struct Case {
        const char* Name;
        // A pointer to member lets one loop set a different filter per case. In o.*c.Filter the
        // plain dot binds first, so it reads as o.*(c.Filter).
        AttrFilter WalkerOptions::*Filter;
        Files Gone;
    };
    const Case cases[] = {
        {"hidden", &WalkerOptions::Hidden, {".hidden"}},
        {"read-only", &WalkerOptions::ReadOnly, {"readonly.dat"}},
        {"archive", &WalkerOptions::Archive, {}},
        {"compressed", &WalkerOptions::Compressed, {}},
        {"system", &WalkerOptions::System, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WalkerOptions o = Options();
        o.*c.Filter = AttrFilter::Exclude;
        EXPECT_EQ(Walk(o).Taken, Without(AllFiles(), c.Gone));
    }
}

TEST_F(WalkerTree, MasksSelectByTheFullPath) {
    // Empty Include and Patterns select everything; otherwise a file needs a match in either list,
    // and Exclude then removes files. Matching sees the whole path, so "b.jpg" finds nothing while
    // "*.jpg" finds b.JPG, and '*' also crosses '/'. The last case is a union: 3 txt files plus 2
    // jpg files.
    struct Case {
        const char* Name;
        std::vector<std::string> Include, Exclude, Patterns;
        Files Expected;
    };
    const Files jpgs{"sub/b.JPG", "sub/deep/c.jpg"};
    const Case cases[] = {
        {"wildcard caseless", {"*.jpg"}, {}, {}, jpgs},
        {"wildcard across folders", {"*/SUB/*"}, {}, {}, jpgs},
        {"wildcard is the whole path", {"b.jpg"}, {}, {}, {}},
        {"odd bytes", {"*\xff*"}, {}, {}, {kOdd}},
        {"star in the name", {"*/star*"}, {}, {}, {"star*name.txt"}},
        {"links are never taken", {"*link*"}, {}, {}, {}},
        {"exclude", {}, {"*/deep/*"}, {}, Without(AllFiles(), {"sub/deep/c.jpg"})},
        {"exclude beats include", {"*.txt"}, {"*star*"}, {}, {"a.txt", "sub2/d.txt"}},
        {"pattern at the end", {}, {}, {"jpg$"}, jpgs},
        {"pattern anywhere", {}, {}, {"Deep"}, {"sub/deep/c.jpg"}},
        {"wildcards and patterns add up", {"*.txt"}, {}, {"jpg$"},
         {"a.txt", "star*name.txt", "sub2/d.txt", "sub/b.JPG", "sub/deep/c.jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WalkerOptions o = Options();
        o.IncludeWildcards = c.Include;
        o.ExcludeWildcards = c.Exclude;
        for (const auto& p : c.Patterns)
            o.IncludePatterns.push_back(RegexMask::Compile(p, nullptr));
        EXPECT_EQ(Walk(o).Taken, c.Expected);
    }
}

TEST_F(WalkerTree, SearchFolderThatCannotBeListedGivesNothing) {
    // A missing folder, a regular file named as a folder, and an empty name. None of them raises
    // even the opening event, and the empty name does not stand for the current directory.
    for (const std::string& folder : {root_ + "missing/", root_ + "a.txt/", std::string()}) {
        SCOPED_TRACE(folder);
        WalkerOptions o;
        o.Folder = folder;
        const Trace t = Walk(o);
        EXPECT_TRUE(t.Taken.empty());
        EXPECT_EQ(t.Events, 0);
    }
}

TEST_F(WalkerTree, SearchFolderIsTakenAsNamed) {
    WalkerOptions o;
    o.Folder = root_ + "sub";  // no trailing '/'
    FileWalker plain(o);
    ASSERT_TRUE(plain.Next());
    // Compares only the prefix, as either b.JPG or deep/c.jpg may come first. The 4 is the length
    // of "sub/", so the check includes the '/' the walker has to add.
    EXPECT_EQ(plain.Current().Folder.substr(0, root_.size() + 4), root_ + "sub/");

    o.Folder = root_ + "link_dir/";  // a link the user named is followed, links met below it are not
    const Trace t = Walk(o);
    EXPECT_EQ(t.Taken, (Files{"link_dir/b.JPG", "link_dir/deep/c.jpg"}));
}

// A deep chain d0/d1/... with a file and a side folder at each level.
class DeepTree : public ::testing::Test {
protected:
    static constexpr int kDepth = 12;
    void SetUp() override {
        std::string rel;
        // rel grows by one folder per round, so each level lies inside the one before. Each level
        // adds 2 files, f and side/g, which makes 24 in total.
        for (int i = 0; i < kDepth; ++i) {
            rel += "d" + std::to_string(i) + "/";
            dir_.write(rel + "f", "x");
            dir_.write(rel + "side/g", "y");
        }
    }
    // Returns the relative paths taken and the number of events, so comparing two results checks
    // both. A non-empty leave is a path relative to the tree, ending in '/', and the walk leaves
    // that folder when an event reports it.
    std::pair<Files, int> Walk(int maxOpen, const std::string& leave = {}) const {
        WalkerOptions o;
        o.Folder = dir_.folder();
        o.MaxOpenFolders = maxOpen;
        FileWalker walker(o);
        int events = 0;
        walker.OnProgress = [&](FileWalker& w) {
            ++events;
            if (!leave.empty() && w.CurrentFolder() == dir_.folder() + leave)
                w.LeaveFolder();
        };
        Files taken;
        while (walker.Next())
            taken.insert(walker.Current().FullPath.substr(dir_.folder().size()));
        return {taken, events};
    }
    test::TempDir dir_;
};

TEST_F(DeepTree, FewOpenFoldersWalkTheSameTree) {
    // A limit of 64 exceeds the depth of the tree, so this walk is the reference for the small
    // limits below.
    const auto all = Walk(64);
    EXPECT_EQ(all.first.size(), 2u * kDepth);
    const std::string mid = "d0/d1/d2/d3/d4/d5/";
    const auto left = Walk(64, mid);
    // d5 is the sixth level. Leaving it also drops everything below, so levels d0 to d4 remain
    // with 2 files each, 10 in all.
    EXPECT_EQ(left.first.size(), 2u * 5);  // the files of levels 0 to 4 stay
    for (int cap : {1, 2, 3}) {
        SCOPED_TRACE(cap);
        EXPECT_EQ(Walk(cap), all);
        EXPECT_EQ(Walk(cap, mid), left);
    }
}

// A file waits to be read after the walk has moved on: its folder stays open for it.
TEST_F(DeepTree, FilesOpenInTheirFolderAfterTheWalkHasClosedIt) {
    WalkerOptions o;
    o.Folder = dir_.folder();
    // With room for one open folder, the walk cannot keep its earlier folders open for itself as
    // it moves through the chain.
    o.MaxOpenFolders = 1;
    std::vector<FoundFile> found;
    {
        // The walker is destroyed at the end of this block, before any file is opened, so each
        // FoundFile has to be usable without it.
        FileWalker walker(o);
        while (walker.Next())
            found.push_back(walker.CurrentFound());
    }
    ASSERT_EQ(found.size(), 2u * kDepth);
    for (const FoundFile& file : found) {
        SCOPED_TRACE(file.Path());
        EXPECT_TRUE(file.Dir);
        struct stat st {};
        // On success the descriptor belongs to the caller, so it is closed here; a negative result
        // is reported by the check and never passed to close.
        const int fd = OpenFoundFile(file, st);
        EXPECT_GE(fd, 0);
        if (fd >= 0)
            close(fd);
    }
}

}  // namespace
}  // namespace tf
