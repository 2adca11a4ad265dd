/*
 * Tests moving a file by different routes. The MoveFileTest cases run once for each route listed
 * in the instantiation and demand the same outcome from all: content, mode and modification time
 * travel along, an existing target stays as it is, and a refused move leaves the source in place.
 * A separate test checks by inode number that MoveFileCopyAllowed renames within a folder.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "services/qkutils.h"
#include "support/test_env.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// Every way of moving must keep the same promises; the forced ones stand for the file systems and
// the cross-device moves that a test machine cannot offer.
class MoveFileTest : public ::testing::TestWithParam<MoveRoute> {
protected:
    bool Move(const std::string& from, const std::string& to) { return MoveFileByRoute(from, to, GetParam()); }
    test::TempDir dir;
};

TEST_P(MoveFileTest, MovesContentModeAndTimes) {
    // The length of 9 keeps the zero byte and what follows in the content, so a route that handled
    // the data as a C string would be noticed.
    const std::string from = dir.write("a/source.bin", std::string("data\0more", 9));
    fs::create_directories(dir.path() / "b");
    ASSERT_EQ(::chmod(from.c_str(), 0640), 0);
    // Access time comes first, modification time second, and only the second is checked below. Its
    // nanoseconds expose a copy that keeps whole seconds only.
    const struct timespec times[2] = {{1000000000, 123456789}, {1200000000, 987654321}};
    ASSERT_EQ(::utimensat(AT_FDCWD, from.c_str(), times, 0), 0);
    const std::string to = dir.folder() + "b/target.bin";

    ASSERT_TRUE(Move(from, to));
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(test::FileText(to), std::string("data\0more", 9));
    struct stat st{};
    ASSERT_EQ(::stat(to.c_str(), &st), 0);
    // The mask strips the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 987654321);
}

TEST_P(MoveFileTest, NeverReplacesAnExistingTarget) {
    const std::string from = dir.write("source.txt", "new");
    const std::string to = dir.write("target.txt", "old");
    EXPECT_FALSE(Move(from, to));
    EXPECT_EQ(test::FileText(from), "new");
    EXPECT_EQ(test::FileText(to), "old");
    // The source as its own target exists already, so this must be refused as well; copying and
    // then deleting would lose the file.
    EXPECT_FALSE(Move(from, from));
    EXPECT_EQ(test::FileText(from), "new");
    // a hard link of the source is an existing target too
    const std::string link = dir.folder() + "link.txt";
    fs::create_hard_link(from, link);
    // rename() on two links of one file reports success and does nothing, so the result has to
    // tell the refusal. The count of 2 below shows that neither name was removed.
    EXPECT_FALSE(Move(from, link));
    EXPECT_EQ(test::FileText(from), "new");
    EXPECT_EQ(fs::hard_link_count(from), 2u);
}

TEST_P(MoveFileTest, RefusesWhatIsNoRegularFileAndLeavesTheSource) {
    const std::string file = dir.write("file.txt", "keep");
    fs::create_directories(dir.path() / "folder");
    fs::create_symlink(file, dir.path() / "symlink");
    struct Case {
        std::string from, to;
    };
    // The cases mix sources that are no regular file with targets that cannot be used. For the
    // symlink the link itself counts, not the regular file it points to.
    const Case cases[] = {
        {dir.folder() + "folder", dir.folder() + "folder2"},
        {dir.folder() + "symlink", dir.folder() + "symlink2"},
        {dir.folder() + "missing", dir.folder() + "missing2"},
        {file, dir.folder() + "no/such/folder/file.txt"},
        {file, dir.folder() + "folder"},  // an existing folder is an existing target
        {file, ""},
        {"", dir.folder() + "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from + " -> " + c.to);
        EXPECT_FALSE(Move(c.from, c.to));
    }
    EXPECT_EQ(test::FileText(file), "keep");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "symlink"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
    EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
    // A refused move must not leave a half-made target behind either.
    for (const char* leftover : {"folder2", "symlink2", "missing2", "x"})
        EXPECT_FALSE(fs::exists(dir.path() / leftover)) << leftover;
}

INSTANTIATE_TEST_SUITE_P(Routes, MoveFileTest,
                         ::testing::Values(MoveRoute::Automatic, MoveRoute::LinkThenUnlink, MoveRoute::CopyThenDelete),
                         [](const auto& info) {
                             // The returned text ends the test name, as in CopyThenDelete. Names
                             // must be unique within the suite, so a further route needs a case of
                             // its own here instead of sharing the default.
                             switch (info.param) {
                             case MoveRoute::LinkThenUnlink:
                                 return std::string("LinkThenUnlink");
                             case MoveRoute::CopyThenDelete:
                                 return std::string("CopyThenDelete");
                             default:
                                 return std::string("Automatic");
                             }
                         });

TEST(MoveFileCopyAllowed, RenamesInPlace) {
    test::TempDir dir;
    const std::string from = dir.write("old name.txt", "x");
    // Taken before the move, as the old name is gone afterwards.
    struct stat before{};
    ASSERT_EQ(::stat(from.c_str(), &before), 0);
    ASSERT_TRUE(MoveFileCopyAllowed(from, dir.folder() + "new name.txt"));
    struct stat after{};
    ASSERT_EQ(::stat((dir.folder() + "new name.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // a rename, not a copy
    EXPECT_FALSE(fs::exists(from));
}

}  // namespace
}  // namespace tf
