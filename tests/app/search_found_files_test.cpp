/*
 * Tests what the search does when a file changes or fails between the walk that finds it and the
 * read that follows. A fixture builds a real folder tree, runs the whole search through an
 * exchangeable reader and returns the group names in sorted order. The readers either replace a
 * file by a link just before it is read or refuse one file. Most cases repeat in four modes, since
 * plain, size-first and byte-by-byte searches read files at different points. One test calls the
 * byte compare directly on records made by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "app/search/byte_compare.h"
#include "app/job/job_settings.h"
#include "app/search/search.h"
#include "platform/file_reader.h"
#include "services/language.h"
#include "support/deep_folder.h"
#include "support/fake_file_reader.h"
#include "support/fake_power_status.h"
#include "support/fake_screen_saver.h"
#include "support/recording_observer.h"
#include "support/step_log_capture.h"
#include "support/test_env.h"

namespace tf {
namespace {

// Files the walk has found and the search later reads: what lies there then decides.
class FoundFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        LanguageFile() = test::SourceDir() + "/data/lang/english.lng";
        job.lb_paths = {dir.folder() + "s/"};
        job.grp_calc.SetItemIndex(JobSettings::CalcMd5);
    }

    void Run() {
        // The events of an earlier run are dropped first, so each run is judged by its own. The
        // Search object is kept afterwards because the tests read its Data(), such as the count of
        // unreadable files.
        observer = test::RecordingObserver{};
        context.Options = SearchOptionsFrom(job);
        search = std::make_unique<Search>(context, observer, power, screenSaver, *reader, MountTable({"/"}));
        result = search->ProcessSearch().Result;
    }

    // Each group's file names, sorted.
    std::vector<std::vector<std::string>> GroupNames() const {
        // Without a result the list stays empty, so a search that found nothing compares equal to
        // an empty expectation.
        std::vector<std::vector<std::string>> out;
        if (result) {
            for (const auto& g : result->Groups) {
                std::vector<std::string> names;
                for (const auto& f : g.Files)
                    names.push_back(f.Name);
                std::sort(names.begin(), names.end());
                out.push_back(names);
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // Every way the passes read files: plain or size-first, with or without the byte-by-byte compare.
    template <typename Check>
    void ForEveryMode(const Check& check) {
        for (const bool speed : {false, true}) {
            for (const bool b2b : {false, true}) {
                SCOPED_TRACE(std::string(speed ? "size-first" : "plain") + (b2b ? ", byte-by-byte" : ""));
                job.chk_use_vorthane = speed;
                job.chk_b2b = b2b;
                check();
            }
        }
    }

    test::TempDir dir;
    JobSettings job;
    SearchContext context;
    std::shared_ptr<const SearchResult> result;
    test::RecordingObserver observer;
    test::FakePowerStatus power;
    test::FakeScreenSaver screenSaver;
    // Not owned. Run dereferences it to build the search, so a reader put here must live until
    // that run is over.
    FileReader* reader = &SystemFileReader();
    std::unique_ptr<Search> search;
};

// The system reader, but the first time it is asked for Name, that file is first replaced by a
// symbolic link to Target: what another program may do between the walk and the read.
class SwappingReader final : public FileReader {
public:
    SwappingReader(std::string name, std::string target) : name_(std::move(name)), target_(std::move(target)) {}

    bool ReadFile(const std::string& path, std::uint64_t maxBytes, const Consumer& consume) override {
        return SystemFileReader().ReadFile(path, maxBytes, consume);
    }
    bool ReadFoundFile(const FoundFile& file, std::uint64_t maxBytes, const Consumer& consume) override {
        // The flag belongs to the reader, so one object swaps one file once; a test that runs
        // several searches needs a new reader for each.
        if (file.Name == name_ && !swapped_) {
            swapped_ = true;
            const std::string path = file.Path();
            // The file has to go first, because symlink fails when the path already exists.
            EXPECT_EQ(::unlink(path.c_str()), 0);
            EXPECT_EQ(::symlink(target_.c_str(), path.c_str()), 0);
        }
        return SystemFileReader().ReadFoundFile(file, maxBytes, consume);
    }

private:
    std::string name_, target_;
    bool swapped_ = false;
};

TEST_F(FoundFilesTest, AFileSwappedForALinkAfterTheWalkIsNotRead) {
    // All files have 3000 bytes, so size alone cannot tell them apart and their contents must be
    // read.
    dir.write("s/a.bin", std::string(3000, 'a'));
    dir.write("s/b.bin", std::string(3000, 'a'));
    dir.write("s/c.bin", std::string(3000, 'c'));
    dir.write("s/d.bin", std::string(3000, 'd'));
    dir.write("outside/o.bin", std::string(3000, 'd'));  // not searched
    struct Case {
        const char* what;
        const char* swapped;
        std::string target;
        std::vector<std::vector<std::string>> groups;
    };
    const Case cases[] = {
        {"nothing swapped", "none", "", {{"a.bin", "b.bin"}}},
        // Read through the link, b.bin would be a.bin paired with itself.
        {"b.bin turned into a link to a.bin", "b.bin", dir.folder() + "s/a.bin", {}},
        // Read through the link, c.bin would bring a file from outside the search in as d.bin's twin.
        {"c.bin turned into a link to a file outside", "c.bin", dir.folder() + "outside/o.bin", {{"a.bin", "b.bin"}}},
    };
    const auto restore = [&] {
        for (const char* name : {"a.bin", "b.bin", "c.bin"}) {
            // Removing takes away the link itself and not its target, so the write that follows
            // makes a regular file at this path again. d.bin and the outside file are not swapped
            // and need no restoring.
            std::filesystem::remove(dir.folder() + "s/" + name);
            dir.write(std::string("s/") + name, std::string(3000, name[0] == 'c' ? 'c' : 'a'));
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ForEveryMode([&] {
            restore();
            SwappingReader swapping(c.swapped, c.target);
            reader = &swapping;
            Run();
            EXPECT_EQ(GroupNames(), c.groups);
            // An empty target marks the row without a swap. In the others the swapped file counts
            // as one unreadable file, however often the mode would read it.
            EXPECT_EQ(search->Data().UnreadableFiles, c.target.empty() ? 0 : 1);
        });
    }
}

TEST_F(FoundFilesTest, TheByteCompareDoesNotPairAFileWithTheLinkPutInItsPartnersPlace) {
    const std::string a = dir.write("s/a.bin", "same bytes");
    const std::string b = dir.write("s/b.bin", "same bytes");
    SearchData data;
    data.Folders.Reset();
    for (const std::string& path : {a, b}) {
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        FileRecord record = data.Record(path.substr(path.rfind('/') + 1), data.Folders.RegisterFolder(dir.folder() + "s/"),
                                        st.st_size, 1, FileId{st.st_dev, st.st_ino});
        // Both records get the same made-up checksum, so the comparison of the bytes alone decides
        // whether they belong together.
        record.Key = ChecksumKey::OfCrc32(0xC);
        data.ResultList.push_back(record);
    }
    // The comparison rewrites ResultList, so the second half of the test needs this copy of the
    // input.
    const std::vector<FileRecord> both = data.ResultList;
    ASSERT_EQ(ByteToByteComparison(data, observer), StepStatus::Continue);
    EXPECT_EQ(data.ResultList.size(), 2u);

    ASSERT_EQ(::unlink(b.c_str()), 0);
    ASSERT_EQ(::symlink(a.c_str(), b.c_str()), 0);
    // The records still hold the device and inode that b.bin had before the swap, which differ
    // from what its path now leads to.
    data.ResultList = both;
    ASSERT_EQ(ByteToByteComparison(data, observer), StepStatus::Continue);
    // With b.bin refused, a.bin has no partner left, so neither record remains.
    EXPECT_TRUE(data.ResultList.empty());
}

// top.bin lies at a short path with the same bytes as the two deep files. If a deep file could not
// be opened, it would be missing from the group and raise the unreadable count.
TEST_F(FoundFilesTest, FilesBelowPathsLongerThanTheSystemTakesAreRead) {
    dir.write("s/top.bin", std::string(5000, 'x'));
    const test::DeepFolder deep(dir.folder() + "s/");
    deep.Write("deep1.bin", std::string(5000, 'x'));
    deep.Write("deep2.bin", std::string(5000, 'x'));
    ForEveryMode([&] {
        Run();
        EXPECT_EQ(GroupNames(), (std::vector<std::vector<std::string>>{{"deep1.bin", "deep2.bin", "top.bin"}}));
        EXPECT_EQ(search->Data().UnreadableFiles, 0);
    });
}

TEST_F(FoundFilesTest, AFileThatCannotBeReadIsCountedAndNamedInTheStepLog) {
    const std::string a = dir.write("s/a.bin", "same bytes");
    const std::string b = dir.write("s/b.bin", "same bytes");
    const std::string lost = dir.write("s/lost.bin", "same bytes");
    // lost.bin exists on disk, so the walk finds it, but it is absent from this reader's list, so
    // reading it fails.
    test::FakeFileReader fake;  // serves what the files hold, except one
    fake.Files = {{a, "same bytes"}, {b, "same bytes"}};
    reader = &fake;
    ForEveryMode([&] {
        // A new capture for each mode keeps the log lines of earlier runs out of the count below,
        // which must be exactly one.
        const test::StepLogCapture log;
        Run();
        EXPECT_EQ(GroupNames(), (std::vector<std::vector<std::string>>{{"a.bin", "b.bin"}}));
        EXPECT_EQ(search->Data().UnreadableFiles, 1);
        const auto entries = log.Entries();
        EXPECT_EQ(std::count(entries.begin(), entries.end(), "search 109 File not readable: " + lost), 1);
    });
}

}  // namespace
}  // namespace tf
