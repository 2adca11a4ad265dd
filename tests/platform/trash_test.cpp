/*
 * Moves files to a desktop trash inside a temporary home and checks where they end up. The fixture
 * points XDG_DATA_HOME and the current folder at temporary places and puts both back afterwards.
 */
#include "platform/trash.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/action_tree.h"
#include "support/scoped_home.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// The desktop trash of a home folder of the test's own: Qt takes the home trash for files on the
// home's file system, so nothing here reaches the user's trash or another file system's.
class DesktopTrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_DATA_HOME");
        oldData_ = old ? old : "";
        // The folder is named but not created, since the first test needs it missing.
        dataHome_ = home_.home() + "/data-not-made-yet";
        setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
        oldCwd_ = fs::current_path();
        // A trash path taken as relative would end up here, where the test can see it.
        fs::current_path(cwd_.path());
        struct stat a {}, b {};
        // A failed stat skips the test too, as the device numbers would then say nothing.
        if (::stat(home_.home().c_str(), &a) != 0 || ::stat(cwd_.path().c_str(), &b) != 0 || a.st_dev != b.st_dev)
            GTEST_SKIP() << "the temporary folders lie on different file systems";
    }
    void TearDown() override {
        fs::current_path(oldCwd_);
        setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
    }

    test::ScopedHome home_;
    test::TempDir cwd_;
    std::string dataHome_, oldData_;
    fs::path oldCwd_;
};

TEST_F(DesktopTrashTest, AMissingDataFolderIsMadeSoThatTheFileReachesTheTrash) {
    const std::string file = home_.dir().write("photos/a.jpg", "picture");
    DesktopTrash trash;
    std::string error;
    ASSERT_TRUE(trash.MoveToTrash(file, error)) << error;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(test::FileText(dataHome_ + "/Trash/files/a.jpg"), "picture");
    EXPECT_TRUE(fs::exists(dataHome_ + "/Trash/info/a.jpg.trashinfo"));
    // The data folder was made by the trash code and is open to its owner alone.
    EXPECT_EQ(fs::status(dataHome_).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(cwd_.path()));  // nothing "trashed" below the current folder
}

TEST_F(DesktopTrashTest, ANameThatIsNoUtf8IsRefusedAndNoLookalikeIsTaken) {
    const std::string odd = home_.dir().write("a\xFF.txt", "odd");
    // The bytes EF BF BD are U+FFFD, the character a decoder puts in place of the invalid FF. A
    // name passed through such a decoder would therefore hit this second file.
    const std::string lookalike = home_.dir().write("a\xEF\xBF\xBD.txt", "lookalike");
    DesktopTrash trash;
    std::string error;
    EXPECT_FALSE(trash.MoveToTrash(odd, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(test::FileText(odd), "odd");
    EXPECT_EQ(test::FileText(lookalike), "lookalike");
    EXPECT_FALSE(trash.MoveToTrash(home_.home() + "/missing", error));
}

}  // namespace
}  // namespace tf
