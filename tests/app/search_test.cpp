/*
 * Tests the search from start to end on real files in a temporary folder. The fixture turns job
 * settings into search options, runs them through SearchRun with fake power and screen saver
 * devices, and records the report lines, messages and window events. Tests then compare the groups
 * found and the order of events. The observer's pump hook runs during the search, and tests use it
 * to press Esc or throw at a chosen moment. The run's host keeps the result, so it must outlive
 * the run.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <thread>

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "app/search/byte_compare.h"
#include "app/job/job_settings.h"
#include "app/search/search.h"
#include "app/search_run.h"
#include "support/fake_file_reader.h"
#include "support/fake_power_status.h"
#include "support/fake_screen_saver.h"
#include "platform/file_reader.h"
#include "support/recording_observer.h"
#include "support/recording_search_run_host.h"
#include "support/step_log_capture.h"
#include "support/fake_power_off.h"
#include "services/crc32.h"
#include "services/language.h"
#include "support/test_env.h"

namespace tf {
namespace {

using test::RecordingObserver;

// By default differAt is npos, which is never below n, so all bytes are equal. Bytes(5000, 'p',
// 3000) gives 5000 times 'p' with a 'q' at index 3000, which leaves the first 3000 bytes the same
// as in the plain version.
std::string Bytes(size_t n, char fill, size_t differAt = std::string::npos) {
    std::string s(n, fill);
    if (differAt < n)
        s[differAt] = static_cast<char>(fill + 1);
    return s;
}

// Little-endian CRC appended: every such message has the same CRC-32, whatever its contents.
std::string WithOwnCrc(const std::string& body) {
    // The start value and the final inversion are those of the usual CRC-32, the form needed for
    // the appended bytes to cancel out the influence of the body.
    uint32_t crc = UpdateCrc32(0xFFFFFFFFu, reinterpret_cast<const unsigned char*>(body.data()),
                               static_cast<int64_t>(body.size())) ^ 0xFFFFFFFFu;
    std::string out = body;
    // The lowest byte goes first. In another order the CRC of the whole message would again depend
    // on the body, and the collision tests would have nothing to collide.
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((crc >> (8 * i)) & 0xFF);
    return out;
}

// Fixture for whole searches. Tests change job, context, flags and reader, call Run, and then look
// at the observer, the end state and the presented result. These members keep their values from
// one Run to the next within a test.
class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        LanguageFile() = test::SourceDir() + "/data/lang/english.lng";
        job.lb_paths.clear();
        job.grp_calc.SetItemIndex(JobSettings::CalcMd5);
    }

    // A tree with two true pairs, a file that differs from its same-size partner only after the
    // first kilobytes, a hard link, a unique file and two empty files.
    void MakeTree() {
        dir.write("a/one.txt", "same contents one");
        dir.write("b/one copy.txt", "same contents one");
        dir.write("a/deep/er/pic.JPG", Bytes(5000, 'p'));
        dir.write("b/pic2.jpg", Bytes(5000, 'p'));
        dir.write("b/pic-differs.jpg", Bytes(5000, 'p', 3000));
        dir.write("c/unique.bin", "nothing else like it");
        dir.write("c/empty1", "");
        dir.write("c/empty2", "");
        ASSERT_EQ(::link((dir.folder() + "a/one.txt").c_str(), (dir.folder() + "c/one-link.txt").c_str()), 0);
    }

    // Gives the full paths of each group, in the order of the result. Without a presented result
    // the list is empty. The path is put together from the folder table that belongs to the
    // result, since a file record holds just a folder number and a name.
    std::vector<std::set<std::string>> Groups() const {
        std::vector<std::set<std::string>> out;
        const auto result = Result();
        if (!result)
            return out;
        for (const auto& g : result->Groups) {
            std::set<std::string> names;
            for (const auto& f : g.Files)
                names.insert(result->Folders->FolderPath(f.FolderIndex).value() + f.Name);
            out.push_back(names);
        }
        return out;
    }

    // Each group's files, by name only.
    std::vector<std::vector<std::string>> GroupNames() const {
        std::vector<std::vector<std::string>> out;
        for (const auto& g : Groups()) {
            std::vector<std::string> names;
            for (const auto& p : g)
                names.push_back(p.substr(p.rfind('/') + 1));
            // The paths came sorted by folder, so the bare names need sorting again. With the
            // groups sorted as well, tests can compare lists without depending on the order in
            // which the search met the folders.
            std::sort(names.begin(), names.end());
            out.push_back(names);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    SearchContext ContextOf(const JobSettings& j) const {
        // Preferences come from the fixture's context, but its options are replaced by those of
        // the job, so a test sets options through the job.
        SearchContext c = context;
        c.Options = SearchOptionsFrom(j);
        return c;
    }

    // The job's search as the start button runs it, with what follows it recorded.
    void Run(bool soft = false) {
        job.chk_use_secure = !soft;
        job.chk_use_unsecure = soft;
        // Each run gets a new host, which drops the result of the run before. The observer is not
        // reset here: a test that runs twice assigns a new one itself, and that also clears its
        // pump hook.
        runHost = std::make_unique<test::RecordingSearchRunHost>(observer);
        SearchRun run(*runHost, observer, SearchDevices{power, screenSaver, *reader, MountTable({"/"}), powerOff}, flags);
        end = run.Run(job, ContextOf(job));
    }
    // The search of the run under way, for the observer's pump.
    Search& Running() { return *runHost->running; }
    std::shared_ptr<const SearchResult> Result() const { return runHost ? runHost->presented : nullptr; }

    test::TempDir dir;
    JobSettings job;
    SearchContext context;
    SearchRunFlags flags;
    SearchEnd end = SearchEnd::Stopped;
    test::FakePowerOff powerOff;
    std::unique_ptr<test::RecordingSearchRunHost> runHost;
    RecordingObserver observer;
    test::FakePowerStatus power;
    test::FakeScreenSaver screenSaver;
    // Not owned; a reader that a test puts here must stay alive for as long as the test runs
    // searches with it.
    FileReader* reader = &SystemFileReader();
    std::unique_ptr<Search> search;
};

TEST_F(SearchTest, EveryModeAndMethodFindsTheSameGroups) {
    MakeTree();
    for (bool speed : {false, true}) {
        for (int method : {0, 1, 2}) {
            for (bool b2b : {false, true}) {
                SCOPED_TRACE(std::string(speed ? "speed" : "plain") + " method " + std::to_string(method) +
                             (b2b ? " b2b" : ""));
                observer = RecordingObserver{};
                job.lb_paths = {dir.folder()};
                job.chk_use_vorthane = speed;
                job.chk_b2b = b2b;
                job.grp_calc.SetItemIndex(method);
                Run();
                // The hard link is the same file as one.txt, so it pairs with the copy, not with itself.
                const auto names = GroupNames();
                ASSERT_EQ(names.size(), 2u);
                // The size alone is checked because one.txt and its hard link are the same file,
                // and either name may stand for it beside "one copy.txt". This group sorts first
                // because "one" comes before "pic".
                EXPECT_EQ(names[0].size(), 2u);
                EXPECT_EQ(names[1], (std::vector<std::string>{"pic.JPG", "pic2.jpg"}));
                EXPECT_TRUE(observer.Has("present"));
                EXPECT_EQ(observer.events.back(), "busy:0");
                const auto result = Result();
                // Two groups of two files make four records.
                EXPECT_EQ(result->RecordCount, 4);
                // The six are one.txt, its copy, pic.JPG, pic2.jpg, pic-differs.jpg and
                // unique.bin. The hard link is a second name of one.txt, and the two empty files
                // do not count.
                EXPECT_EQ(result->Facts.TotalCount, speed ? 6 : 6);  // non-empty files met, each once
                // Every record knows which file it was, so that a file action can tell it still is.
                for (const auto& g : result->Groups) {
                    for (const auto& f : g.Files) {
                        struct stat st {};
                        const std::string path = result->Folders->FolderPath(f.FolderIndex).value() + f.Name;
                        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
                        EXPECT_TRUE(f.Stamp.Known);
                        EXPECT_EQ(f.Stamp.Device, static_cast<uint64_t>(st.st_dev));
                        EXPECT_EQ(f.Stamp.Inode, static_cast<uint64_t>(st.st_ino));
                        EXPECT_EQ(f.Stamp.MTimeSec, st.st_mtim.tv_sec);
                        EXPECT_EQ(f.Stamp.MTimeNsec, st.st_mtim.tv_nsec);
                    }
                }
            }
        }
    }
}

TEST_F(SearchTest, FoldersGivenTwiceOrOverlappingNeverPairAFileWithItself) {
    MakeTree();
    for (bool speed : {false, true}) {
        SCOPED_TRACE(speed ? "speed" : "plain");
        job.chk_use_vorthane = speed;
        // The tree is given twice and its subfolder a once more, without a trailing slash, so the
        // files in a are reachable by three entries.
        job.lb_paths = {dir.folder(), dir.folder() + "a", dir.folder()};
        Run();
        EXPECT_EQ(GroupNames().size(), 2u);
        for (const auto& g : Groups()) {
            // Device and inode together identify a file whatever its path, so a second insert of
            // the same pair reveals one file listed twice in a group.
            std::set<std::pair<dev_t, ino_t>> ids;
            for (const auto& p : g) {
                struct stat st {};
                ASSERT_EQ(::stat(p.c_str(), &st), 0);
                EXPECT_TRUE(ids.insert({st.st_dev, st.st_ino}).second) << p << " is listed twice";
            }
        }
    }
}

TEST_F(SearchTest, SpeedModeFindsPartnersAcrossFolders) {
    // Each folder holds one file of the size; only together do they make a pair.
    dir.write("x/a.dat", Bytes(2000, 'q'));
    dir.write("y/b.dat", Bytes(2000, 'q'));
    job.lb_paths = {dir.folder() + "x/", dir.folder() + "y/"};
    job.chk_use_vorthane = true;
    Run();
    EXPECT_EQ(GroupNames(), (std::vector<std::vector<std::string>>{{"a.dat", "b.dat"}}));
    EXPECT_EQ(observer.Count("ID5031"), 1);
    EXPECT_EQ(observer.Count("ID5064"), 2);
    EXPECT_EQ(observer.Count("ID5065"), 1);
}

TEST_F(SearchTest, OnlyMissingFoldersEndsWithTheNothingFoundReport) {
    // One folder does not exist and the other entry is empty, so no file is met, yet the report
    // must still run through all the lines expected below and in that order.
    job.lb_paths = {dir.folder() + "gone/", ""};
    job.chk_use_vorthane = false;
    Run();
    const std::vector<std::string> expected{"ID5022", "ID5021", "ID5030", "ID5009", "ID5010", "ID5000",
                                            "ID5005", "ID5019", "ID5025", "ID5026", "ID5027", "ID5014",
                                            "ID5015", "ID5016"};
    EXPECT_EQ(observer.Ids(), expected);
    ASSERT_EQ(observer.messages.size(), 1u);
    EXPECT_EQ(observer.messages[0].first, MessageKind::Information);
    EXPECT_EQ(observer.messages[0].second, LangText("ID5034"));
    const auto nothing = std::find(observer.events.begin(), observer.events.end(), "nothing-found");
    const auto box = std::find(observer.events.begin(), observer.events.end(), "message");
    EXPECT_LT(nothing, box);  // the report is written before the box
    EXPECT_FALSE(observer.Has("present"));

    observer = RecordingObserver{};
    // The soft search reverses the order checked above: the message comes first and the report of
    // nothing found after it.
    Run(/*soft=*/true);
    const auto box2 = std::find(observer.events.begin(), observer.events.end(), "message");
    const auto nothing2 = std::find(observer.events.begin(), observer.events.end(), "nothing-found");
    EXPECT_LT(box2, nothing2);  // the twin asks first
}

TEST_F(SearchTest, SoftSearchInSpeedModeStillTakesFiles) {
    MakeTree();
    job.lb_paths = {dir.folder()};
    job.chk_use_vorthane = true;
    Run(/*soft=*/true);
    EXPECT_EQ(GroupNames().size(), 2u);
}

TEST_F(SearchTest, EscDuringThePreCountEndsWithoutANothingFoundReport) {
    MakeTree();
    job.lb_paths = {dir.folder()};
    // Abort is called on each pump, so the search is told to stop at the first chance it gives the
    // window, while it is still counting.
    observer.onPump = [&] { Running().Abort(); };
    Run();
    EXPECT_FALSE(observer.Has("nothing-found"));
    EXPECT_FALSE(observer.Has("present"));
    EXPECT_EQ(observer.Count("ID5019"), 0);
    EXPECT_EQ(observer.events.back(), "busy:0");
}

TEST_F(SearchTest, EscDuringThePlainScanShowsWhatWasTaken) {
    dir.write("1/a", "pair one");
    dir.write("1/b", "pair one");
    dir.write("2/c", "pair two");
    dir.write("2/d", "pair two");
    dir.write("3/e", "pair three");
    dir.write("3/f", "pair three");
    job.lb_paths = {dir.folder() + "1/", dir.folder() + "2/", dir.folder() + "3/"};
    job.chk_use_vorthane = false;
    bool pressed = false;
    observer.onPump = [&] {
        // Esc once, when the scan of the second folder has taken its first file.
        if (!pressed && Running().Data().FileCount == 3) {
            pressed = true;
            Running().Abort();
        }
    };
    Run();
    EXPECT_EQ(observer.Count("ID5006"), 2);  // the third folder is not scanned
    EXPECT_EQ(GroupNames(), (std::vector<std::vector<std::string>>{{"a", "b"}}));
    EXPECT_EQ(observer.Count("ID5027"), 1);
}

// Esc dropped every file of the batch in flight after the one being taken, although its checksum
// was done: what was hashed before the stop is kept, in walk order.
TEST_F(SearchTest, EscDuringThePlainScanKeepsTheFilesAlreadyHashed) {
    for (int i = 0; i < 300; ++i)
        dir.write("f" + std::to_string(1000 + i), "the same");
    job.lb_paths = {dir.folder()};
    job.chk_use_vorthane = false;
    reader = &SystemFileReader();
    bool pressed = false;
    observer.onPump = [&] {
        // Esc comes when 100 of the 300 files count as taken. The pause before it gives the
        // workers time to hash the rest, so the expected group of 300 includes 200 files whose
        // checksums were done but not yet taken.
        if (!pressed && Running().Data().FileCount == 100) {
            pressed = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the workers finish the batch
            Running().Abort();
        }
    };
    Run();
    ASSERT_TRUE(pressed);
    // The batch in flight was hashed in full before Esc: all its files are kept, not only those
    // taken before the key.
    const auto groups = GroupNames();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].size(), 300u);
}

TEST_F(SearchTest, EscDuringTheSizePassEndsWithoutReport) {
    MakeTree();
    job.lb_paths = {dir.folder()};
    job.chk_use_vorthane = true;
    observer.onPump = [&] {
        // A sized file proves that the pre-count is over and the size pass has begun. Unlike a
        // stop in the plain scan, a stop here leaves nothing to show: no checksums exist yet, so
        // there must be no closing report.
        if (Running().Data().SizedFileCount > 0)
            Running().Abort();
    };
    Run();
    EXPECT_EQ(observer.Count("ID5027"), 0);
    EXPECT_FALSE(observer.Has("present"));
    EXPECT_FALSE(observer.Has("nothing-found"));
    EXPECT_EQ(observer.events.back(), "busy:0");
}

TEST_F(SearchTest, BatteryChecksStopBeforeThePreCount) {
    MakeTree();
    job.lb_paths = {dir.folder()};
    // Both battery checks are switched on, and the values below fail both: the machine is off
    // mains, and a charge of 5 lies under the limit of 10. Two messages are therefore expected,
    // and no line of the pre-count.
    context.Prefs.chk_UseAPM = context.Prefs.check_Bat = context.Prefs.chk_percent = true;
    context.Prefs.editpower = "10";
    power.onMains = false;
    power.batteryPercent = 5;
    Run();
    ASSERT_EQ(observer.messages.size(), 2u);
    EXPECT_EQ(observer.messages[0].second, LangText("ID5044"));
    EXPECT_EQ(observer.messages[1].second, LangText("ID5004"));
    EXPECT_EQ(observer.Count("ID5020"), 0);
    EXPECT_EQ(observer.events.back(), "busy:0");

    // An unknown charge counts as 255 and stops only a limit of 255 or more.
    observer = RecordingObserver{};
    // With the general battery check off, the percentage limit is the one left. The unknown charge
    // counts as 255, which is not below 10, so the search runs although the machine is still off
    // mains.
    context.Prefs.check_Bat = false;
    power.batteryPercent.reset();
    Run();
    EXPECT_TRUE(observer.messages.empty());
    EXPECT_TRUE(observer.Has("present"));
}

TEST_F(SearchTest, ByteCompareDropsEqualChecksumsOfDifferentContents) {
    // Same length, same head, same CRC-32, different bytes after the first kilobytes.
    dir.write("k/a", WithOwnCrc(Bytes(3000, 'a')));
    // Both files are 3004 bytes long, 3000 of body and 4 of checksum. They first differ at byte
    // 2500, so a comparison of the beginnings alone would not part them.
    dir.write("k/b", WithOwnCrc(Bytes(3000, 'a', 2500)));
    job.lb_paths = {dir.folder()};
    job.grp_calc.SetItemIndex(JobSettings::CalcCrc32);
    for (bool speed : {false, true}) {
        SCOPED_TRACE(speed ? "speed" : "plain");
        job.chk_use_vorthane = speed;
        // The run without the byte compare comes first to prove that the two files do collide.
        // Otherwise the empty result of the second run could come from checksums that differed
        // anyway.
        job.chk_b2b = false;
        observer = RecordingObserver{};
        Run();
        EXPECT_EQ(GroupNames().size(), 1u) << "the fixture must collide";
        job.chk_b2b = true;
        observer = RecordingObserver{};
        Run();
        EXPECT_TRUE(GroupNames().empty());
        EXPECT_TRUE(observer.Has("nothing-found"));
        EXPECT_EQ(observer.Count("ID5058"), 1);
    }
}

TEST_F(SearchTest, ByteComparePartsTwoPairsUnderOneChecksum) {
    // All four files have 2004 bytes and one CRC-32, so the checksum stage sees a single group of
    // four. The byte compare has to split it into two pairs, and must not drop files because they
    // differ from the first one.
    const std::string x = WithOwnCrc(Bytes(2000, 'x')), y = WithOwnCrc(Bytes(2000, 'y'));
    dir.write("m/1", x);
    dir.write("m/2", y);
    dir.write("m/3", x);
    dir.write("m/4", y);
    job.lb_paths = {dir.folder()};
    job.grp_calc.SetItemIndex(JobSettings::CalcCrc32);
    job.chk_b2b = true;
    job.chk_use_vorthane = false;
    Run();
    auto names = GroupNames();
    ASSERT_FALSE(names.empty());
    std::set<std::string> all;
    for (const auto& g : names)
        all.insert(g.begin(), g.end());
    EXPECT_EQ(all, (std::set<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(Result()->RecordCount, 4);
    // Files that differ never share a group, though they share checksum and size.
    EXPECT_EQ(names, (std::vector<std::vector<std::string>>{{"1", "3"}, {"2", "4"}}));
}

TEST_F(SearchTest, UnreadableFilesAreNeverDuplicates) {
    MakeTree();
    // Each read fails, for all files alike. If a failed read left some default checksum behind,
    // the files of equal size would share it and appear as duplicates, which is what the three
    // methods are checked for.
    test::FakeFileReader nothingReadable;  // knows no file
    reader = &nothingReadable;
    job.lb_paths = {dir.folder()};
    for (int method : {0, 1, 2}) {
        for (bool speed : {false, true}) {
            SCOPED_TRACE(method);
            job.grp_calc.SetItemIndex(method);
            job.chk_use_vorthane = speed;
            observer = RecordingObserver{};
            Run();
            EXPECT_TRUE(GroupNames().empty());
            EXPECT_TRUE(observer.Has("nothing-found"));
        }
    }
}

TEST_F(SearchTest, RegexMasksCompileOnceAndBadOnesAreReported) {
    MakeTree();
    job.lb_paths = {dir.folder(), dir.folder() + "b/"};
    job.chk_files_all = false;
    job.MaskKind.SetItemIndex(JobSettings::rd_regular);
    // The first mask cannot be compiled and the second can. The search reports the bad one, with
    // the 0 at the end of the message matching its place in this list, and goes on with the good
    // one.
    job.lb_files = {"(unclosed", "jpg$"};
    Run();
    ASSERT_EQ(observer.messages.size(), 1u);  // once per search, not per folder
    EXPECT_EQ(observer.messages[0].second, LangText("ID5036") + " 0");
    // The remaining mask ignores letter case and so takes pic.JPG. The pair of text files matches
    // no mask and stays out, and pic2.jpg, reachable through both search folders, is listed once.
    EXPECT_EQ(GroupNames(), (std::vector<std::vector<std::string>>{{"pic.JPG", "pic2.jpg"}}));

    // No mask compiles: nothing is taken, rather than everything.
    observer = RecordingObserver{};
    job.lb_files = {"(bad", "[also"};
    Run();
    EXPECT_EQ(observer.messages.size(), 3u);  // two bad masks, then nothing found
    EXPECT_TRUE(GroupNames().empty());
}

// The scan goes over the files of the pre-count's walk instead of walking again, and writes the
// lines of preparing a walk once more per search folder, as a walk of its own did.
TEST_F(SearchTest, EverySearchFolderLogsThePreparationOfItsWalkForThePreCountAndTheScan) {
    MakeTree();
    const std::string a = dir.folder() + "a/", b = dir.folder() + "b/";
    job.lb_paths = {a, b};
    struct Case {
        const char* name;
        bool allFiles;
        int maskKind;
        std::vector<std::string> masks;
    };
    const Case cases[] = {
        {"wildcards", false, JobSettings::rd_wildcards, {"*.jpg", "*.txt"}},
        {"regular expressions", false, JobSettings::rd_regular, {"jpg$", "txt$"}},
        {"all files", true, JobSettings::rd_wildcards, {"*.jpg"}},
    };
    for (const Case& c : cases) {
        for (const bool speed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (speed ? ", size-first" : ", plain"));
            job.chk_files_all = c.allFiles;
            job.MaskKind.SetItemIndex(c.maskKind);
            job.lb_files = c.masks;
            job.chk_use_vorthane = speed;
            const bool wild = c.maskKind == JobSettings::rd_wildcards;
            std::vector<std::string> maskLines;
            // When all files are taken no mask is used, so no mask line is expected and the list
            // stays empty.
            for (size_t i = 0; i < c.masks.size() && !c.allFiles; ++i)
                maskLines.push_back("search 10010 Includefilter mask: " + std::to_string(i) + ": " + c.masks[i]);
            // Regular expressions are logged once, ahead of both passes, while wildcard masks are
            // logged again for each folder in each pass. Two passes over two folders make four
            // blocks of three lines: 14 lines with two regular expressions, 20 with two wildcards
            // and 12 when all files are taken.
            std::vector<std::string> expected = wild ? std::vector<std::string>{} : maskLines;  // compiled once
            for (int pass = 0; pass < 2; ++pass) {
                for (const std::string& path : {a, b}) {
                    expected.push_back("search 10000 PrepareFileFinder called");
                    expected.push_back(wild ? "search 10001 Wildcard search called" : "search 10002 Regex search called");
                    expected.push_back("search 10003 Search folder: " + path);
                    if (wild)
                        expected.insert(expected.end(), maskLines.begin(), maskLines.end());
                }
            }
            const test::StepLogCapture log;
            Run();
            std::vector<std::string> written;
            // The first prefix covers the entries 10000 to 10009. The second ends in a space, so
            // that it takes 10010 and no longer number that starts with the same digits.
            for (const std::string& e : log.Entries())
                if (e.starts_with("search 1000") || e.starts_with("search 10010 "))
                    written.push_back(e);
            EXPECT_EQ(written, expected);
            EXPECT_FALSE(GroupNames().empty());
        }
    }
}

TEST_F(SearchTest, CheckedExcludesSkipFoldersAndFiles) {
    MakeTree();
    job.lb_paths = {dir.folder()};
    // The second argument is the check mark: the same text added with false stays in the list
    // below but excludes nothing. With the mark set, pic.JPG drops out and pic2.jpg has no
    // partner, leaving the pair of text files.
    job.lb_excludes.Add("/deep/", true);
    Run();
    EXPECT_EQ(GroupNames().size(), 1u);  // pic.JPG lies below an excluded folder
    job.lb_excludes.Clear();
    job.lb_excludes.Add("/deep/", false);  // kept but not applied
    Run();
    EXPECT_EQ(GroupNames().size(), 2u);
}

TEST_F(SearchTest, FileFilterSizesAndWholeDays) {
    job.chk_files_all = false;
    search = std::make_unique<Search>(ContextOf(job), observer, power, screenSaver, *reader, MountTable({"/"}));
    const int64_t mb = 1048576;
    struct Case {
        const char* name;
        int mode;
        std::string value;
        int64_t size;
        bool passes;
    } cases[] = {
        {"at least 1 MB takes 1 MB", JobSettings::chk_files_sizeupto, "1", mb, true},
        {"at least 1 MB refuses less", JobSettings::chk_files_sizeupto, "1", mb - 1, false},
        {"below 1 MB takes less", JobSettings::chk_files_size_smaller, "1", mb - 1, true},
        {"below 1 MB refuses 1 MB", JobSettings::chk_files_size_smaller, "1", mb, false},
        {"absolute bytes", JobSettings::chk_files_sizeabs, "123", 123, true},
        {"absolute other size", JobSettings::chk_files_sizeabs, "123", 124, false},
        {"not a number switches the test off", JobSettings::chk_files_sizeabs, "12x", 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JobSettings j = job;
        j.chk_files_UseSizes = true;
        j.SizeMode.SetItemIndex(c.mode);
        // The value goes into all three size fields, because the chosen mode decides which of them
        // the filter reads.
        j.ed_abs_size = j.ed_size_upto = j.ed_size_smaller = c.value;
        SearchContext ctx = context;
        ctx.Options = SearchOptionsFrom(j);
        Search s(ctx, observer, power, screenSaver, *reader, MountTable({"/"}));
        // The filter gets path and size as arguments but takes the file's date from the search
        // data, so the date has to be there before the call.
        s.Data().CurrentFileDate = 40000.5;
        EXPECT_EQ(s.PassesFileFilter("/x/file", c.size), c.passes);
    }

    // A range of whole days: from the start of the first to the end of the last.
    struct DateCase {
        double date;
        bool passes;
    } dates[] = {{40000.0, true}, {40030.99, true}, {40031.0, false}, {39999.99, false}};
    for (const auto& d : dates) {
        SCOPED_TRACE(d.date);
        JobSettings dj = job;
        dj.chk_files_UseDates = true;
        dj.DateMode.SetItemIndex(JobSettings::rd_date_range);
        // Both limits are widened to whole days: 40000.8 becomes 40000.0, and 40030.2 reaches up
        // to, but does not include, 40031.0. So 40030.99 passes and 40031.0 does not.
        dj.dt_from = 40000.8;  // the picker's time of day does not move the day
        dj.dt_to = 40030.2;
        SearchContext ctx = ContextOf(dj);
        Search s(ctx, observer, power, screenSaver, *reader, MountTable({"/"}));
        s.Data().CurrentFileDate = d.date;
        EXPECT_EQ(s.PassesFileFilter("/x/file", 10), d.passes);
        // A size value that is not a number leaves the date test in force.
        dj.chk_files_UseSizes = true;
        dj.ed_size_smaller = "abc";
        Search t(ContextOf(dj), observer, power, screenSaver, *reader, MountTable({"/"}));
        t.Data().CurrentFileDate = d.date;
        EXPECT_EQ(t.PassesFileFilter("/x/file", 10), d.passes);
    }
}

TEST_F(SearchTest, ScreenSaverIsRestoredToItsEarlierState) {
    MakeTree();
    job.lb_paths = {dir.folder()};
    context.Prefs.screensaveractive = true;
    // The search holds the screen saver off at its start and afterwards puts back the state it
    // found. Here that state is off, so the last call must be false again; simply switching it on
    // at the end would fail.
    screenSaver.active = false;  // already held off by someone else's choice
    Run();
    ASSERT_FALSE(screenSaver.setActiveCalls.empty());
    EXPECT_FALSE(screenSaver.setActiveCalls.front());
    EXPECT_FALSE(screenSaver.setActiveCalls.back());
}

TEST_F(SearchTest, AutoExportAndAutoEnd) {
    MakeTree();
    job.lb_paths = {dir.folder()};
    // The flags stay set for the second run too, which must still close the program but has no
    // result to export.
    flags.AutoExport = true;
    flags.AutoEnd = true;
    Run();
    EXPECT_TRUE(observer.Has("export"));
    EXPECT_EQ(observer.events.back(), "close");

    observer = RecordingObserver{};
    // This folder holds one unique file, one name of one.txt and two empty files, so no two of
    // them make a pair.
    job.lb_paths = {dir.folder() + "c/"};  // nothing to find there
    Run();
    EXPECT_FALSE(observer.Has("export"));
    EXPECT_EQ(observer.events.back(), "close");
}

TEST_F(SearchTest, ReportValuesAreEscaped) {
    job.lb_paths = {dir.folder()};
    job.lbl_description = "<b>mine & yours</b>";
    Run();
    bool found = false;
    // The description comes from the user and goes into an HTML report, so its markup characters
    // must arrive as entities. The flag makes the test fail if the line is missing altogether.
    for (const auto& l : observer.lines)
        if (l.id == "ID5021") {
            found = true;
            EXPECT_NE(l.html.find("&lt;b&gt;mine &amp; yours&lt;/b&gt;"), std::string::npos);
        }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tf

namespace tf {
namespace {

// The system reader, but saying it must not be shared between threads: the passes then run on one.
class SingleThreadReader final : public FileReader {
public:
    bool ReadFile(const std::string& path, std::uint64_t maxBytes, const Consumer& consume) override {
        return SystemFileReader().ReadFile(path, maxBytes, consume);
    }
};

TEST_F(SearchTest, ChecksumsOnWorkerThreadsLeaveTheSameOrderedResult) {
    for (int i = 0; i < 300; ++i) {
        // There are 60 different bodies, each written five times. For i = 65 the text is "content
        // 5" followed by 2000 times 'z'. The padding repeats every seven bodies, so many bodies
        // share a length but not their contents, and size alone cannot group them.
        const std::string body = "content " + std::to_string(i % 60) + std::string(static_cast<size_t>(i % 60 % 7) * 400, 'z');
        dir.write("t" + std::to_string(i % 5) + "/f" + std::to_string(i), body);
    }
    job.lb_paths = {dir.folder()};
    // The list is not sorted here on purpose: the order of groups and files is part of what must
    // match between the two runs.
    const auto ordered = [&] {
        std::vector<std::string> out;
        for (const auto& g : Result()->Groups)
            for (const auto& f : g.Files)
                out.push_back(g.Checksum + " " + f.Name + " " + std::to_string(f.Size) + " " + std::to_string(f.Date) +
                              " " + std::to_string(f.ConfirmedSet));
        return out;
    };
    SingleThreadReader single;
    for (bool speed : {true, false})
        for (int method : {JobSettings::CalcCrc32, JobSettings::CalcMd5, JobSettings::CalcSha1})
            for (bool b2b : {false, true}) {
                SCOPED_TRACE(std::string(speed ? "speed" : "plain") + " method " + std::to_string(method) +
                             (b2b ? " byte-by-byte" : ""));
                job.chk_use_vorthane = speed;
                job.grp_calc.SetItemIndex(method);
                job.chk_b2b = b2b;
                reader = &SystemFileReader();
                observer = RecordingObserver{};
                Run();
                // The result of the shared reader is kept by value, because the second run
                // replaces both the host and the observer.
                const auto parallel = ordered();
                const auto parallelIds = observer.Ids();
                const auto parallelLines = observer.lines.size();
                reader = &single;
                observer = RecordingObserver{};
                Run();
                EXPECT_EQ(ordered(), parallel);
                EXPECT_EQ(observer.Ids(), parallelIds);
                EXPECT_EQ(observer.lines.size(), parallelLines);
                // All 300 files have partners. This lower bound keeps the comparison above from
                // succeeding on two empty lists.
                EXPECT_GT(parallel.size(), 200u);
            }
}

}  // namespace
}  // namespace tf

namespace tf {
namespace {

TEST_F(SearchTest, AnExcludedNameDoesNotHideAnotherNameOfTheSameFile) {
    // backup.iso and disk.iso are one file; copy.iso holds the same bytes.
    dir.write("a/backup.iso", Bytes(4000, 'i'));
    std::filesystem::create_directories(dir.path() / "b");
    // If the search noted the file as already met under its excluded name, disk.iso would be
    // passed over as a repeat and copy.iso would be left without a partner.
    ASSERT_EQ(::link((dir.folder() + "a/backup.iso").c_str(), (dir.folder() + "b/disk.iso").c_str()), 0);
    dir.write("c/copy.iso", Bytes(4000, 'i'));
    job.lb_paths = {dir.folder()};
    job.lb_excludes.Add("backup", true);
    for (bool speed : {false, true}) {
        SCOPED_TRACE(speed ? "speed" : "plain");
        job.chk_use_vorthane = speed;
        observer = RecordingObserver{};
        Run();
        EXPECT_EQ(GroupNames(), (std::vector<std::vector<std::string>>{{"copy.iso", "disk.iso"}}));
    }
}

// Excluded files are files the size pass met: the total and the bytes examined count them, once each.
TEST_F(SearchTest, SpeedModeCountsExcludedFilesAsMet) {
    dir.write("keep/a.dat", Bytes(1000, 'a'));
    dir.write("keep/b.dat", Bytes(1000, 'a'));
    dir.write("skip/c.dat", Bytes(3000, 'c'));
    // The file c.dat has two names, and each is excluded by a different entry. It adds to the
    // totals through the first name met and must not add again through the second: 1000 + 1000 +
    // 3000 = 5000 bytes.
    ASSERT_EQ(::link((dir.folder() + "skip/c.dat").c_str(), (dir.folder() + "keep/c-link.dat").c_str()), 0);
    job.lb_paths = {dir.folder()};
    job.chk_use_vorthane = true;
    job.lb_excludes.Add("c-link", true);
    job.lb_excludes.Add("/skip/", true);
    Run();
    ASSERT_TRUE(Result());
    // a, b and c (met under two excluded names) are three files of 5,000 bytes.
    EXPECT_EQ(Result()->Facts.TotalCount, 3);
    EXPECT_EQ(Result()->Facts.TotalBytes, 5000);
    EXPECT_EQ(GroupNames(), (std::vector<std::vector<std::string>>{{"a.dat", "b.dat"}}));
}

TEST(CompareFiles, AFifoInAFilesPlaceIsNoMatchAndDoesNotBlock) {
    test::TempDir dir;
    const std::string file = dir.write("f", "contents");
    const std::string fifo = dir.folder() + "pipe";
    // Opening a pipe for reading normally waits until a writer appears, and none ever does here,
    // so a plain open would hang the test. The pipe is tried on both sides, since each argument is
    // opened on its own.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(CompareFilesBinary(fifo, file));
    EXPECT_FALSE(CompareFilesBinary(file, fifo));
    EXPECT_FALSE(CompareFilesBinary(file, dir.folder() + "missing"));
    // The matching pair shows that the refusals above are due to the pipe and the missing file,
    // and that the function does not simply refuse everything.
    EXPECT_TRUE(CompareFilesBinary(file, dir.write("g", "contents")));
}

}  // namespace
}  // namespace tf

namespace tf {
namespace {

// A stage that fails used to end in a partial result shown as complete.
TEST_F(SearchTest, AFailingStageEndsTheRunAsAFailure) {
    MakeTree();
    job.lb_paths = {dir.folder()};
    for (bool speed : {false, true}) {
        SCOPED_TRACE(speed ? "speed" : "plain");
        job.chk_use_vorthane = speed;
        observer = RecordingObserver{};
        int pumps = 0;
        // The window events fail in the middle of the scan.
        observer.onPump = [&pumps] {
            // The comparison is for equality, so the hook throws once, at the 40th pump, and later
            // pumps succeed. That lets the closing actions use the window again after the failure.
            if (++pumps == 40)
                throw std::runtime_error("window events failed");
        };
        Run();
        EXPECT_EQ(end, SearchEnd::Failed);
        // The text of the exception must reach the host, so that the program can say why the run
        // ended.
        EXPECT_NE(runHost->failure.find("window events failed"), std::string::npos);
        EXPECT_FALSE(observer.Has("present"));
        EXPECT_FALSE(observer.Has("nothing-found"));
        EXPECT_EQ(observer.Count("ID5027"), 0);  // no closing report
        // The closing actions ran, then the failure went to the program.
        ASSERT_GE(observer.events.size(), 2u);
        // Busy is switched off before the failure is passed on, so the window is usable again when
        // the program reports it.
        EXPECT_EQ(observer.events[observer.events.size() - 2], "busy:0");
        EXPECT_EQ(observer.events.back(), "failed");
    }
}

}  // namespace
}  // namespace tf
