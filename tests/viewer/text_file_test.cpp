/*
 * Checks which bytes ReadFilePart returns for an offset and a limit, and which paths it refuses.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "support/test_env.h"
#include "viewer/text_file.h"

namespace pellucor {
namespace {

TEST(ReadFilePart, TakesAtMostTheLimitFromTheStartAnOffsetOrTheEnd) {
    tf::test::TempDir dir;
    const std::string path = dir.write("digits.txt", "0123456789");
    // A negative offset counts back from the end and stops at the start: -3 begins at "7", -20 at
    // "0". Truncated speaks only of bytes left after the part, so 4/6 gives false although four
    // digits were skipped.
    const struct {
        qint64 from, limit;
        const char* bytes;
        bool truncated;
    } cases[] = {
        {0, 4, "0123", true},  {0, 10, "0123456789", false}, {0, 20, "0123456789", false},
        {4, 3, "456", true},   {4, 6, "456789", false},      {20, 5, "", false},
        {-3, 3, "789", false}, {-3, 2, "78", true},          {-20, 5, "01234", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "/" + std::to_string(c.limit));
        const auto part = ReadFilePart(path, c.from, c.limit);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->Bytes.toStdString(), c.bytes);
        EXPECT_EQ(part->Truncated, c.truncated);
    }
    EXPECT_EQ(ReadFilePrefix(path, 2)->Bytes.toStdString(), "01");
}

TEST(ReadFilePart, NothingButRegularFiles) {
    tf::test::TempDir dir;
    const std::string fifo = dir.folder() + "fifo";
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a plain
    // blocking open would hang this test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {dir.folder() + "missing", dir.folder(), fifo}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(ReadFilePart(path, 0, 10));
        EXPECT_FALSE(ReadFilePart(path, -10, 10));
    }
}

}  // namespace
}  // namespace pellucor
