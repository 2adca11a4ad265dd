/*
 * Checks a wipe that renames a file to a temporary name in its own folder, overwrites it pass by
 * pass and then deletes it. A listener reads the file back after each pass, so the tests judge
 * what is really in the file and not what the code reports. A fake file layer counts open handles,
 * makes chosen operations fail and runs hooks just before them, which lets a test change the
 * folder between two steps of the wipe. The tests fall into three stages: refusals that must leave
 * the file as it was, failures after the rename that must say where the file is now, and complete
 * wipes.
 */
#include "results/secure_wipe.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>

#include "support/action_tree.h"
#include "support/fake_file_layer.h"
#include "support/test_env.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using Op = test::FakeFileLayer::Op;

// What the file holds after each pass, read back from the disk under its temporary name.
struct ReadBack final : WipeListener {
    std::vector<std::string> passes;
    std::vector<std::string> names;
    std::vector<uint32_t> modes;
    void PassDone(int pass, const std::string& temp) override {
        // Passes are numbered from 1 and must arrive without gaps or repeats, so the number is one
        // more than what has been collected so far.
        EXPECT_EQ(pass, static_cast<int>(passes.size()) + 1);
        passes.push_back(test::FileText(temp));
        names.push_back(temp);
        struct stat st {};
        ::stat(temp.c_str(), &st);
        // The mask drops the file type and keeps the permission bits, so the value can be compared
        // with a plain mode such as 0644.
        modes.push_back(st.st_mode & 07777);
    }
};

// Starts the block afresh every block.size() bytes, even where a three-byte pattern does not
// divide it evenly. The last copy is cut to fit: 1000 bytes are one block of 512 and 488 bytes of
// the next.
std::string Repeated(const WipeBlock& block, size_t size) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>(block[i % block.size()]);
    return s;
}

WipeBlock Filled(uint8_t value) {
    WipeBlock b;
    b.fill(value);
    return b;
}

// Index 1 is the first pattern of the table, not one of the random passes that come before it. The
// block is returned by value, so it outlives the local SecureWipe.
WipeBlock Gutmann(int index) {
    SecureWipe w(SystemFileLayer());
    w.FillPatternBlock(static_cast<uint8_t>(index));
    return w.PatternBlock();
}

// A pass of random bytes: one 512-byte block again and again, not the one before.
bool RandomPass(const std::string& content, const std::string& before) {
    // Nothing can be told about an empty file, so its passes count as random.
    if (content.empty())
        return true;
    WipeBlock block{};
    // Takes the first 512 bytes, or fewer if the file is shorter, as the block that the rest of
    // the content has to repeat.
    std::copy_n(content.begin(), std::min(content.size(), block.size()), block.begin());
    return content == Repeated(block, content.size()) && content.substr(0, 512) != before.substr(0, 512);
}

// The period of 23 letters does not divide 512, so a sample longer than one block is not mistaken
// for a repeated one: byte 0 is 'a', but byte 512 is 'g', because 512 % 23 = 6.
std::string Sample(size_t size) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>('a' + i % 23);
    return s;
}

// The passes field is only what the caller asks for. The length of plan is what must really run,
// and the two differ for methods 2 and 3.
struct MethodCase {
    const char* name;
    uint8_t method, passes;
    size_t size;
    std::string plan;  // per pass: Z zeros, O ones, R random, P a Gutmann pattern (in table order)
};

TEST(SecureWipe, EveryPassWritesItsPatternOverTheWholeFileAndTheFileGoes) {
    // 4 random passes, 27 patterns and 4 more random passes make 35.
    const std::string gutmann = "RRRR" + std::string(27, 'P') + "RRRR";
    const MethodCase cases[] = {
        {"random, 3 passes over 1000 bytes", 1, 3, 1000, "RRR"},
        {"zeros, 2 passes", 0, 2, 1000, "ZZ"},
        {"DoD writes three passes whatever it is asked", 2, 1, 1000, "ZOR"},
        {"Gutmann writes 35 passes whatever it is asked", 3, 0, 1500, gutmann},
        {"a file larger than one write", 1, 1, 3 * 1024 * 1024 + 5, "R"},
        {"an empty file still counts its passes", 1, 2, 0, "RR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string path = dir.write("sub/secret.bin", Sample(c.size));
        test::FakeFileLayer layer;
        SecureWipe wipe(layer);
        ReadBack back;
        uint8_t counter = 0;
        // Without a search record (nullptr) there is nothing to compare the file with, so the wipe
        // goes ahead on the file as it finds it.
        const WipeOutcome out = wipe.WipeFile(path, c.passes, c.method, counter, nullptr, &back);
        EXPECT_EQ(out.Code, WipeDone);
        EXPECT_EQ(counter, c.plan.size());
        ASSERT_EQ(back.passes.size(), c.plan.size());
        int pattern = 0;
        for (size_t p = 0; p < c.plan.size(); ++p) {
            SCOPED_TRACE("pass " + std::to_string(p + 1));
            const std::string& got = back.passes[p];
            ASSERT_EQ(got.size(), c.size);  // the length never changes
            switch (c.plan[p]) {
            case 'Z': EXPECT_EQ(got, std::string(c.size, '\0')); break;
            case 'O': EXPECT_EQ(got, std::string(c.size, '\xFF')); break;
            // The counter moves on only at P passes, so the fifth pass is compared with pattern 1.
            // The test macro evaluates its argument once, so the increment is not doubled.
            case 'P': EXPECT_EQ(got, Repeated(Gutmann(++pattern), c.size)); break;
            default:
                // The content before the first pass is the sample itself; later passes must differ
                // from the pass before them, which shows that fresh random bytes are drawn each
                // time.
                EXPECT_TRUE(RandomPass(got, p == 0 ? Sample(c.size) : back.passes[p - 1]));
                if (c.size > 0) {
                    EXPECT_NE(got, Sample(c.size));
                }
            }
            // One temporary name in the file's own folder for all passes.
            EXPECT_EQ(back.names[p], back.names[0]);
        }
        if (!back.names.empty()) {
            EXPECT_EQ(fs::path(back.names[0]).parent_path(), fs::path(path).parent_path());
            EXPECT_TRUE(std::regex_match(fs::path(back.names[0]).filename().string(), std::regex(R"(\$\d+-\d+\.tmp)")));
            // The file must be gone under both names, the temporary one here and the original one
            // below.
            EXPECT_FALSE(fs::exists(back.names[0]));
        }
        EXPECT_FALSE(fs::exists(path));
        EXPECT_TRUE(fs::is_empty(dir.path() / "sub"));
        EXPECT_EQ(layer.OpenHandles(), 0);
    }
}

TEST(SecureWipe, PatternBlocksRestartTheirPhaseAtEveryBlock) {
    SecureWipe w(SystemFileLayer());
    EXPECT_EQ(Gutmann(1), Filled(0x55));
    const WipeBlock third = Gutmann(3);
    const uint8_t head[] = {0x92, 0x49, 0x24, 0x92, 0x49, 0x24};
    EXPECT_TRUE(std::equal(std::begin(head), std::end(head), third.begin()));
    // 510 is a multiple of 3, so the block ends with the first two bytes of the pattern. The next
    // block starts again with 0x92, where an unbroken pattern would go on with 0x24.
    EXPECT_EQ(third[510], 0x92);
    EXPECT_EQ(third[511], 0x49);
    const auto& table = w.GutmannPatterns();
    // The entries 5 to 20 repeat one hex digit, from 0x00 to 0xFF; for v = 10 it is entry 15 with
    // 0xAA three times.
    for (int v = 0; v < 16; ++v)
        EXPECT_EQ(table[5 + v], (GutmannPattern{uint8_t(v * 0x11), uint8_t(v * 0x11), uint8_t(v * 0x11)}));
    EXPECT_EQ(table[26], (GutmannPattern{0xDB, 0x6D, 0xB6}));
    EXPECT_TRUE(std::regex_match(w.MakeWipeTempName(), std::regex(R"(\$\d+-\d{1,4}\.tmp)")));
}

// One way in which a file can be unfit for wiping, with the code expected for it. The setup can
// change the disk at once or leave a hook or a failure in the layer for later.
struct Refusal {
    const char* name;
    // Sets the file up after the search's record was taken; gives the method to ask for.
    std::function<uint8_t(const std::string& path, const std::string& keep, test::FakeFileLayer&)> setup;
    int32_t code;
};

TEST(SecureWipe, RefusesBeforeAnythingIsRenamedOrWritten) {
    const Refusal refusals[] = {
        {"missing, even with a bad method", [](auto& p, auto&, auto&) { fs::remove(p); return uint8_t{9}; }, WipeMissing},
        {"bad method", [](auto&, auto&, auto&) { return uint8_t{4}; }, WipeBadMethod},
        {"symbolic link",
         [](auto& p, auto& keep, auto&) { fs::remove(p); fs::create_symlink(keep, p); return uint8_t{1}; }, WipeNotRegular},
        {"symbolic link put in its place after the look",
         [](auto& p, auto& keep, test::FakeFileLayer& l) {
             // The swap happens just before the open, when the first look has already seen a
             // regular file. The open must therefore not follow the link, or the wipe would go on
             // to overwrite keep.
             l.Before(Op::Open, p, [keep](const std::string& path, const std::string&) {
                 fs::remove(path);
                 fs::create_symlink(keep, path);
             });
             return uint8_t{1};
         },
         WipeNotRegular},
        {"fifo", [](auto& p, auto&, auto&) { fs::remove(p); ::mkfifo(p.c_str(), 0600); return uint8_t{1}; }, WipeNotRegular},
        {"folder", [](auto& p, auto&, auto&) { fs::remove(p); fs::create_directory(p); return uint8_t{1}; }, WipeNotRegular},
        {"second hard link", [](auto& p, auto&, auto&) { fs::create_hard_link(p, p + ".link"); return uint8_t{1}; },
         WipeHardLinks},
        {"grown since the search", [](auto& p, auto&, auto&) { test::WriteFile(p, "0123456789+"); return uint8_t{1}; },
         WipeChanged},
        {"replaced since the search",
         [](auto& p, auto&, auto&) { test::WriteFile(p + ".new", "0123456789"); fs::rename(p + ".new", p); return uint8_t{1}; },
         WipeChanged},
        {"cannot be opened for writing",
         [](auto& p, auto&, test::FakeFileLayer& l) { l.FailOn(Op::Reopen, p, EACCES); return uint8_t{1}; }, WipeNoAccess},
        {"cannot be renamed",
         [](auto& p, auto&, test::FakeFileLayer& l) { l.FailOn(Op::Move, p, EACCES); return uint8_t{1}; }, WipeNotRenamed},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        ResultTree tree;
        test::ActionTree files(tree);
        const std::string path = files.Add("secret", "0123456789");
        const std::string keep = files.Add("keep", "kept", false);
        // A copy, taken before the setup changes anything. The replaced file has the same ten
        // bytes as the old one, so comparing size or content with the record would not reveal it.
        const Datei record = tree.Node(files.RefOf(path))->Data;
        test::FakeFileLayer layer;
        const uint8_t method = r.setup(path, keep, layer);
        // symlink_status looks at the entry itself and not at a link's target. Only regular files
        // are read; reading a fifo would wait for a writer that does not come.
        const auto before = fs::exists(fs::symlink_status(path)) && fs::is_regular_file(fs::symlink_status(path))
                                ? test::FileText(path)
                                : std::string();
        SecureWipe wipe(layer);
        uint8_t counter = 0;
        const WipeOutcome out = wipe.WipeFile(path, 1, method, counter, &record);
        EXPECT_EQ(out.Code, r.code);
        EXPECT_EQ(counter, 0);
        EXPECT_TRUE(out.TempName.empty());
        // The path can have become a link during the call, through the open hook; its text would
        // then be that of keep, which is checked separately.
        if (!before.empty() && !fs::is_symlink(path)) {
            EXPECT_EQ(test::FileText(path), before);
        }
        EXPECT_EQ(test::FileText(keep), "kept");
        // Temporary names start with '$', so this shows that no rename took place or was left
        // standing.
        for (const auto& e : fs::directory_iterator(files.dir().path()))
            EXPECT_NE(e.path().filename().string().front(), '$') << e.path();
        EXPECT_EQ(layer.OpenHandles(), 0);
    }
}

TEST(SecureWipe, AFailureAfterTheRenameNamesWhereTheFileIs) {
    struct Fault {
        const char* name;
        Op op;
        int32_t code;
        // Tells whether new bytes had reached the file when the step failed. A failed write leaves
        // the sample intact under the temporary name; a failed flush or delete comes after the
        // overwriting.
        bool overwritten;
    };
    const Fault faults[] = {
        {"disk full", Op::WriteAt, WipeWriteFailed, false},
        {"flush fails", Op::Sync, WipeWriteFailed, true},
        {"delete fails", Op::Unlink, WipeTempNotDeleted, true},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        test::TempDir dir;
        const std::string path = dir.write("secret", Sample(2000));
        test::FakeFileLayer layer;
        SecureWipe wipe(layer);
        uint8_t counter = 0;
        // Handles count as the name they were opened under; the unlink comes under the new name.
        layer.FailOn(f.op, path, ENOSPC);
        ReadBack back;
        // The temporary name is made up inside WipeFile, so the failure for the unlink can be set
        // only here, when the move first reveals it.
        layer.Before(Op::Move, path, [&](const std::string&, const std::string& to) {
            if (f.op == Op::Unlink)
                layer.FailOn(Op::Unlink, to, EBUSY);
        });
        // Asks for one pass, but method 2 runs its three anyway.
        const WipeOutcome out = wipe.WipeFile(path, 1, 2, counter, nullptr, &back);
        EXPECT_EQ(out.Code, f.code);
        ASSERT_FALSE(out.TempName.empty());
        EXPECT_EQ(fs::path(out.TempName).parent_path(), dir.path());
        EXPECT_TRUE(fs::exists(out.TempName));
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(test::FileText(out.TempName) != Sample(2000), f.overwritten);
        EXPECT_EQ(layer.OpenHandles(), 0);
    }
}

TEST(SecureWipe, TheTemporaryNameNeverReplacesAFileAndAFileSwappedInKeepsItsName) {
    test::TempDir dir;
    const std::string path = dir.write("secret", "0123456789");
    test::FakeFileLayer layer;
    SecureWipe wipe(layer);
    uint8_t counter = 0;
    std::string clash;
    // Puts a file under the chosen temporary name just before the move. A plain rename would
    // replace it without a word; here the wipe has to find another name and still finish.
    layer.Before(Op::Move, path, [&](const std::string&, const std::string& to) {
        clash = to;
        dir.write(fs::path(to).filename().string(), "someone else's");
    });
    EXPECT_EQ(wipe.WipeFile(path, 1, 1, counter).Code, WipeDone);
    EXPECT_EQ(test::FileText(clash), "someone else's");
    EXPECT_FALSE(fs::exists(path));

    // Another program saves a new file under the name between the checks and the rename.
    const std::string other = dir.write("other", "0123456789");
    // The new file has ten bytes like the old one, so its size gives nothing away. The wipe must
    // notice the exchange without a search record, write nothing and leave the new file under its
    // original name.
    layer.Before(Op::Move, other, [&](const std::string& from, const std::string&) {
        dir.write("other.new", "newer data");
        fs::rename(dir.folder() + "other.new", from);
    });
    const WipeOutcome swapped = wipe.WipeFile(other, 1, 1, counter);
    EXPECT_EQ(swapped.Code, WipeChanged);
    EXPECT_EQ(test::FileText(other), "newer data");
    // The file planted in the first half keeps its .tmp name and is the only one allowed to have
    // one.
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(e.path() == clash || e.path().filename().string().find(".tmp") == std::string::npos) << e.path();
}

TEST(SecureWipe, AReadOnlyFileGetsWritePermissionForTheWipe) {
    test::TempDir dir;
    const std::string path = dir.write("secret", "0123456789");
    ::chmod(path.c_str(), 0444);
    test::FakeFileLayer layer;
    // Only the first reopening fails. The wipe has to add write permission and try again, and that
    // second attempt goes through.
    layer.FailOn(Op::Reopen, path, EACCES, 1);  // as a user who may not write the file would see it
    SecureWipe wipe(layer);
    ReadBack back;
    uint8_t counter = 0;
    EXPECT_EQ(wipe.WipeFile(path, 1, 1, counter, nullptr, &back).Code, WipeDone);
    ASSERT_EQ(back.modes.size(), 1u);
    // 0444 with the owner's write bit 0200 added gives 0644; group and others gain nothing.
    EXPECT_EQ(back.modes[0], 0644u);
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace tf
