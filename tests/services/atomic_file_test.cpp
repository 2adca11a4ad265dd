#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_reader.h"
#include "services/atomic_file.h"
#include "support/test_env.h"

namespace tf {
namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

TEST(AtomicFile, ReplacingKeepsTheModeAndTheLink) {
    test::TempDir dir;
    // A private file stays private.
    const std::string secret = dir.write("job.tfjb", "old");
    ::chmod(secret.c_str(), 0600);
    ASSERT_TRUE(WriteFileAtomically(secret, "new"));
    EXPECT_EQ(ModeOf(secret), 0600u);

    // A link stays a link; the file it points to gets the new text.
    const std::string real = dir.write("sync/settings.reg", "old");
    const std::string link = dir.folder() + "settings.reg";
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    ASSERT_TRUE(WriteFileAtomically(link, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    std::string text;
    ASSERT_TRUE(ReadWholeFileText(real, text));
    EXPECT_EQ(text, "new");
}

TEST(AtomicFile, OnlyRegularFilesAreRead) {
    test::TempDir dir;
    const std::string fifo = dir.folder() + "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string text = "kept";
    EXPECT_FALSE(ReadWholeFileText(fifo, text));  // returns at once instead of waiting for a writer
    EXPECT_FALSE(ReadWholeFileText(dir.folder(), text));
    EXPECT_FALSE(ReadWholeFileText(dir.folder() + "missing", text));
    EXPECT_EQ(text, "kept");
    ASSERT_TRUE(ReadWholeFileText(dir.write("f", "abc"), text));
    EXPECT_EQ(text, "abc");
}

}  // namespace
}  // namespace tf
