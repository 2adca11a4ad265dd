// The archiver library through its C interface, every archive read back by an independent reader.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>

#include "results/archive/sqx_binding.h"
#include "results/archive/sqx_options.h"
#include "support/archive_tools.h"
#include "support/test_env.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// The fixed seed gives the same bytes on every run. Each byte is the low eight bits of one draw,
// so the data hardly compresses and its size in an archive can be relied on.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(gen());
    return s;
}

// Answers the library's callback; Stop ends the run at the call it names.
struct Callbacks {
    // Handed out whenever the library asks for a password, so an empty one plays a user who enters
    // nothing.
    std::string password;
    // Gets each call after it is recorded, and true ends the run. While no function is set, the
    // run goes on.
    std::function<bool(const SqxCallbackInfo&)> stop;
    std::vector<SqxCallbackInfo> calls;

    // The library takes a plain function pointer, which cannot carry an object, so the function is
    // static and finds its object through current.
    static int32_t Answer(int32_t, SqxCallbackInfo* info) {
        Callbacks& self = *current;
        // The copy is taken before a password is filled in, so calls keeps the question as the
        // library put it.
        self.calls.push_back(*info);
        if (info->Kind == kSqxKindPassword)
            CopySqxText(info->Password, self.password);
        // To the library 0 means stop and 1 means go on.
        return self.stop && self.stop(*info) ? 0 : 1;
    }
    int Count(int32_t kind) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const auto& c) { return c.Kind == kind; }));
    }
    // Has to point to a living object before a call hands Answer to the library. SetUp points it
    // to the fixture's own member for each test.
    static inline Callbacks* current = nullptr;
};

// Gives each test a loaded library, three source files and a separate folder for archives. Pack
// and Test call the library with the shared options and with Answer as callback, so a test steers
// a run by changing options or cb and afterwards reads what happened from cb.calls.
class SqxLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test calls through an
        // empty library record.
        ASSERT_TRUE(lib.Loaded()) << "the build puts libsqx.so into " << test::ProgramDir();
        Callbacks::current = &cb;
        ClearSqxOptions(options);
        SetSpeedOptions(options, 2);
        // Both files are named x.txt but lie in different folders, which shows whether entries are
        // kept apart by their full path.
        x1 = src.write("home/anna/x.txt", "first x\n");
        x2 = src.write("home/bert/x.txt", "second x\n");
        // 3 << 20 is 3,145,728 bytes, large enough for progress calls in mid-file and for going
        // past the limit in the disk test.
        big = src.write("home/anna/big.bin", RandomBytes(3 << 20, 7));
    }
    const SqxLibrary& L() const { return lib.Get(); }

    // Goes through the whole life of a file list. The first file refused ends the loop and its
    // code is returned without packing, so a result can come from adding as well as from packing.
    // The list is released on both paths.
    int32_t Pack(const std::string& archive, const std::vector<std::string>& files) {
        SqxFileList list{};
        SqxLibInitFileList(L(), list);
        int32_t result = kSqxOk;
        for (const auto& f : files)
            if ((result = SqxLibAddFileList(L(), f, list)) != kSqxOk)
                break;
        if (result == kSqxOk)
            result = SqxLibAddFiles(L(), archive, list, options, &Callbacks::Answer, 0);
        SqxLibDoneFileList(L(), list);
        return result;
    }
    int32_t Test(const std::string& archive) { return SqxLibTestFiles(L(), archive, &Callbacks::Answer, 0); }
    // The entries as bsdtar unpacks them.
    std::map<std::string, std::string> Unpacked(const std::string& archive, const std::string& password = {}) {
        test::TempDir out;
        // An EXPECT, since the fatal checks of GoogleTest cannot be used in a function that
        // returns a value. The contents are read into the map before the temporary folder goes
        // away.
        EXPECT_EQ(test::ExtractWithBsdtar(archive, out.folder(), password), 0);
        return test::ReadTree(out.folder());
    }
    // Entries are stored without the leading slash, so "/tmp/s/x.txt" is looked up as
    // "tmp/s/x.txt".
    static std::string Entry(const std::string& path) { return path.substr(1); }
    // Everything in the archive's folder but the archive, to see that nothing was left behind.
    static std::vector<std::string> Leftovers(const std::string& folder, const std::string& keep) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename() != keep)
                names.push_back(e.path().filename().string());
        return names;
    }

    LoadedSqxLibrary lib{test::ProgramDir() + kSqxLibraryFile};
    Callbacks cb;
    SqxOptions options;
    // Sources and archives have folders of their own, so whatever Leftovers finds in dst was put
    // there by packing or by the test.
    test::TempDir src, dst;
    std::string x1, x2, big;
};

TEST_F(SqxLibraryTest, CreatesExtendsWithoutReplacingAnEntryAndTestsEveryCrc) {
    const std::string archive = dst.folder() + "backup.sqx";
    ASSERT_EQ(Pack(archive, {x1, x2, big}), kSqxOk);
    ASSERT_EQ(Test(archive), kSqxOk);
    EXPECT_EQ(test::TestWithUnzip(archive), 0);
    const auto first = Unpacked(archive);
    ASSERT_EQ(first.size(), 3u);  // same names in two folders stay two entries
    EXPECT_EQ(first.at(Entry(x1)), "first x\n");
    EXPECT_EQ(first.at(Entry(x2)), "second x\n");
    EXPECT_EQ(first.at(Entry(big)), test::FileText(big));

    // The callback heard of every file packed and tested.
    EXPECT_EQ(cb.Count(kSqxKindFileDone), 6);
    EXPECT_TRUE(std::any_of(cb.calls.begin(), cb.calls.end(),
                            [](const auto& c) { return c.Action == kSqxActionTest && c.Kind == kSqxKindProgress && c.Value == 100; }));

    // Packed again with other contents: the old entry stays, the new one takes the next free name.
    src.write("home/anna/x.txt", "changed x\n");
    ASSERT_EQ(Pack(archive, {x1}), kSqxOk);
    ASSERT_EQ(Pack(archive, {x1}), kSqxOk);
    EXPECT_EQ(Test(archive), kSqxOk);
    const auto extended = Unpacked(archive);
    // The three entries from the first run and the two added ones.
    EXPECT_EQ(extended.size(), 5u);
    EXPECT_EQ(extended.at(Entry(x1)), "first x\n");
    EXPECT_EQ(extended.at(Entry(src.folder() + "home/anna/x (2).txt")), "changed x\n");
    EXPECT_EQ(extended.at(Entry(src.folder() + "home/anna/x (3).txt")), "changed x\n");
    EXPECT_EQ(Leftovers(dst.folder(), "backup.sqx"), std::vector<std::string>{});
}

TEST_F(SqxLibraryTest, ArchivePasswordEncryptsWithAesAndTheTestAsksForIt) {
    const std::string archive = dst.folder() + "secret.sqx";
    CopySqxText(options.ArchivePassword, "Kennwort 1");
    ASSERT_EQ(Pack(archive, {x1, big}), kSqxOk);
    EXPECT_EQ(Unpacked(archive, "Kennwort 1").at(Entry(x1)), "first x\n");
    EXPECT_NE(test::ExtractWithBsdtar(archive, dst.folder() + "wrong", "other"), 0);

    struct Case {
        const char* name;
        const char* password;
        int32_t result;
    };
    // The wrong password differs from the right one only in the case of its first letter, so the
    // comparison has to be exact. A wrong and a missing password give the same code.
    for (const Case& c : {Case{"right", "Kennwort 1", kSqxOk}, Case{"wrong", "kennwort 1", kSqxEncrypted},
                          Case{"none", "", kSqxEncrypted}}) {
        SCOPED_TRACE(c.name);
        // The calls from packing and from the row before would otherwise be counted with those of
        // this test.
        cb.calls.clear();
        cb.password = c.password;
        EXPECT_EQ(Test(archive), c.result);
        // An ASSERT, because the search below is dereferenced without a check and needs one such
        // call to find.
        ASSERT_EQ(cb.Count(kSqxKindPassword), 1);  // asked once per archive
        const auto ask = std::find_if(cb.calls.begin(), cb.calls.end(), [](const auto& i) { return i.Kind == kSqxKindPassword; });
        EXPECT_EQ(ask->Value, 0);  // the archive password
    }
}

TEST_F(SqxLibraryTest, AStopFromTheCallbackLeavesNoArchiveAndTheOldOneAsItWas) {
    const std::string fresh = dst.folder() + "fresh.sqx";
    // Waits for progress above 0, so the stop comes when packing is under way and not before it
    // began.
    cb.stop = [](const SqxCallbackInfo& i) { return i.Kind == kSqxKindProgress && i.Value > 0; };
    EXPECT_EQ(Pack(fresh, {x1, big}), kSqxUserAbort);
    EXPECT_FALSE(fs::exists(fresh));

    const std::string old = dst.folder() + "old.sqx";
    // The stop above would end this run as well, and the old archive has to be complete first.
    cb.stop = nullptr;
    ASSERT_EQ(Pack(old, {x1}), kSqxOk);
    const std::string before = test::FileText(old);
    // Stops once x2 is done and before big is, so a finished new entry exists when the run is
    // given up and still must not reach the old archive.
    cb.stop = [](const SqxCallbackInfo& i) { return i.Kind == kSqxKindFileDone; };
    EXPECT_EQ(Pack(old, {x2, big}), kSqxUserAbort);
    EXPECT_EQ(test::FileText(old), before);
    // The stop is still set, and testing reports finished files through the same callback.
    EXPECT_EQ(Test(old), kSqxUserAbort);  // the test stops too
    EXPECT_EQ(Leftovers(dst.folder(), "old.sqx"), std::vector<std::string>{});
}

TEST_F(SqxLibraryTest, MissingFilesAndWhatZipCannotDoAnswerWithTheirCodes) {
    const std::string archive = dst.folder() + "a.sqx";
    // One list is used for all the steps below. The three refused files leave it empty, which is
    // why packing it then answers kSqxEmptyList.
    SqxFileList list{};
    SqxLibInitFileList(L(), list);
    EXPECT_EQ(SqxLibAddFileList(L(), src.folder() + "nothing.txt", list), kSqxFileNotFound);
    EXPECT_EQ(SqxLibAddFileList(L(), src.folder() + "home", list), kSqxAccessDenied);  // a folder
    // The byte 0xff cannot occur in UTF-8, so the file exists on disk under a name the archive
    // cannot hold.
    EXPECT_EQ(SqxLibAddFileList(L(), src.write("bad\xff.txt", "x"), list), kSqxBadFileName);
    EXPECT_EQ(SqxLibAddFiles(L(), archive, list, options, &Callbacks::Answer, 0), kSqxEmptyList);
    // Taken, then gone before packing.
    const std::string gone = src.write("gone.txt", "x");
    // The list takes the file because it exists at this moment. That it is gone is only found when
    // packing opens it.
    ASSERT_EQ(SqxLibAddFileList(L(), gone, list), kSqxOk);
    fs::remove(gone);
    EXPECT_EQ(SqxLibAddFiles(L(), archive, list, options, &Callbacks::Answer, 0), kSqxFileNotFound);
    EXPECT_FALSE(fs::exists(archive));
    SqxLibDoneFileList(L(), list);

    struct Case {
        const char* name;
        std::function<void(SqxOptions&)> set;
        int32_t result;
    };
    const std::vector<Case> cases{
        {"tree password", [](SqxOptions& o) { CopySqxText(o.TreePassword, "tree"); }, kSqxNotForThisType},
        {"recovery inside", [](SqxOptions& o) { o.RecoveryData = 5; o.RecoveryExternal = 0; }, kSqxNotForThisType},
        {"other sfx module", [](SqxOptions& o) { o.MakeSfx = 1; o.SfxModule = 3; }, kSqxNoSfxModule},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from cleared options, so the setting of one row cannot cause the answer
        // of the next.
        ClearSqxOptions(options);
        c.set(options);
        EXPECT_EQ(Pack(archive, {x1}), c.result);
        EXPECT_FALSE(fs::exists(archive));
    }
    // Packing into an existing file that is no archive has to be refused without writing to it,
    // hence the comparison of its text.
    const std::string notZip = src.write("not.sqx", "plain text, no archive");
    ClearSqxOptions(options);
    EXPECT_EQ(Pack(notZip, {x1}), kSqxNotAnArchive);
    EXPECT_EQ(test::FileText(notZip), "plain text, no archive");
    EXPECT_EQ(Test(notZip), kSqxNotAnArchive);
    // x1 is a text file and no archive, yet the answer names the other fault, so the comparison of
    // archive and source comes before the look at the contents.
    EXPECT_EQ(Pack(x1, {x1}), kSqxArchiveIntoItself);

    // These eight share one type without parameters, which is what lets a single loop call them.
    for (auto* f : {L().SqxInitArcFileList, L().SqxDoneArcFileList, L().SqxAddArchiveComment, L().SqxAddFileComments,
                    L().SqxExtractFiles, L().SqxDeleteFiles, L().SqxListFiles, L().SqxRepairFiles})
        EXPECT_EQ(f(), kSqxNotSupported);
}

TEST_F(SqxLibraryTest, AFullDiskFailsWithItsCodeAndKeepsTheOldArchive) {
    const std::string archive = dst.folder() + "full.sqx";
    ASSERT_EQ(Pack(archive, {x1}), kSqxOk);
    const std::string before = test::FileText(archive);
    options.CompressMethod = 0;  // stored: the file limit is reached by the random data
    // A file size limit stands in for a full disk: writes past it fail with EFBIG.
    const auto packOnAFullDisk = [&] {
        // By default the signal sent for passing the limit ends the process. Ignored, it leaves
        // the write to fail with an error the library can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit is 1 MiB and big has 3 MiB, so its stored copy cannot fit. The hard limit is
        // lowered too, which an ordinary process cannot undo.
        const rlimit limit{1 << 20, 1 << 20};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The exit code carries the result out of the child process, 0 only for kSqxDiskFull, and
        // _Exit skips the exit handlers.
        std::_Exit(Pack(archive, {x2, big}) == kSqxDiskFull ? 0 : 1);
    };
    // Runs the function in a child process, so the ignored signal and the limit do not reach the
    // other tests. The files are shared, and the old archive can be compared here afterwards.
    EXPECT_EXIT(packOnAFullDisk(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(test::FileText(archive), before);
    EXPECT_EQ(Leftovers(dst.folder(), "full.sqx"), std::vector<std::string>{});
}

TEST_F(SqxLibraryTest, RecoveryDataBesideTheArchiveOrTheTestSaysItIsMissing) {
    const std::string archive = dst.folder() + "safe.sqx";
    options.RecoveryData = 5;
    options.RecoveryExternal = 1;
    ASSERT_EQ(Pack(archive, {x1, big}), kSqxOk);
    ASSERT_TRUE(fs::exists(archive + ".par2"));
    EXPECT_EQ(Test(archive), kSqxOk);
    // The par2 program checks the recovery files without help from the library that had them
    // written.
    EXPECT_EQ(test::RunProgram("par2", {"verify", "-q", "-q", archive + ".par2"}), 0);

    // Recovery data of another archive of the same name: the ZIP data is sound, the recovery data not.
    test::TempDir elsewhere;
    // The options still ask for external recovery data, so this archive gets a .par2 file that
    // describes other contents under the same file name.
    ASSERT_EQ(Pack(elsewhere.folder() + "safe.sqx", {x2}), kSqxOk);
    fs::copy_file(elsewhere.folder() + "safe.sqx.par2", archive + ".par2", fs::copy_options::overwrite_existing);
    EXPECT_EQ(Test(archive), kSqxRecoveryBad);

    // Without the par2 tool the archive is written and its test says the recovery data is missing.
    const std::string path = std::getenv("PATH");
    test::TempDir emptyBin;
    setenv("PATH", emptyBin.path().c_str(), 1);
    const std::string bare = dst.folder() + "bare.sqx";
    options.RecoveryData = 5;
    // Both results are kept and PATH is restored before anything is checked, since the reader
    // below needs its tools again.
    const int32_t packed = Pack(bare, {x1});
    const int32_t tested = Test(bare);
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(packed, kSqxOk);
    EXPECT_EQ(tested, kSqxRecoveryBad);
    EXPECT_EQ(test::TestWithUnzip(bare), 0);
}

TEST_F(SqxLibraryTest, SelfExtractingArchiveShowsItsTextsAndUnpacksWhenRun) {
    const std::string archive = dst.folder() + "backup.exe";
    SetSfxOptions(options, 2, QDate(2007, 3, 5));
    options.MakeSfx = 1;
    ASSERT_EQ(Pack(archive, {x1, x2, big}), kSqxOk);
    EXPECT_EQ(Test(archive), kSqxOk);
    EXPECT_EQ(test::TestWithUnzip(archive), 0);  // a reader sees a plain ZIP file with the script in front
    // The archive is started directly as a program below, so the library has to set the execute
    // permission itself.
    EXPECT_NE(fs::status(archive).permissions() & fs::perms::owner_exec, fs::perms::none);

    test::TempDir run;
    std::string output;
    // The argument names the target folder, taken relative to the folder the archive is run in.
    ASSERT_EQ(test::RunProgram(archive, {"unpacked"}, run.folder(), &output), 0) << output;
    EXPECT_NE(output.find("Tandriflex SFX"), std::string::npos) << output;
    EXPECT_NE(output.find("- Built with Tandriflex Prevalux -"), std::string::npos) << output;
    EXPECT_NE(output.find("Date of backup: "), std::string::npos) << output;
    const auto files = test::ReadTree(run.folder() + "unpacked");
    EXPECT_EQ(files.size(), 3u);
    EXPECT_EQ(files.at(Entry(x2)), "second x\n");
    EXPECT_EQ(files.at(Entry(big)), test::FileText(big));

    // Extending keeps the script in front.
    ASSERT_EQ(Pack(archive, {x1}), kSqxOk);
    // rfind with position 0 can match only at the very start, so this asks whether the file begins
    // with the script line.
    EXPECT_EQ(test::FileText(archive).rfind("#!/bin/sh\n", 0), 0u);
    // Three entries from the first run plus x1 once more, added and not replaced.
    EXPECT_EQ(Unpacked(archive).size(), 4u);
}

}  // namespace
}  // namespace tf
