/*
 * Reads files through the system's FileReader and checks the bytes handed to the callback and the
 * result that says whether the read succeeded. One test moves the byte limit across block and file
 * ends; the other offers names that are no regular file.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <sys/stat.h>

#include "platform/file_reader.h"
#include "support/test_env.h"

namespace tf {
namespace {

// The callback may run once per block, so the pieces are appended in the order they come. Success
// goes out through complete, because an empty string is also the right result for an empty file.
std::string ReadAll(FileReader& reader, const std::string& path, std::uint64_t maxBytes, bool& complete) {
    std::string got;
    complete = reader.ReadFile(path, maxBytes, [&got](const unsigned char* data, std::size_t size) {
        got.append(reinterpret_cast<const char*>(data), size);
    });
    return got;
}

TEST(PosixFileReader, HandsOverTheBytesInOrderUpToTheLimit) {
    test::TempDir dir;
    std::mt19937 rng(5);
    // Two full blocks and 333 bytes more, so a whole read has to cross block borders and end in a
    // partial block.
    std::string content(2 * PosixFileReader::kBlockSize + 333, '\0');
    for (auto& c : content)
        c = static_cast<char>(rng());
    const std::string path = dir.write("f", content);
    const std::uint64_t size = content.size();
    for (std::uint64_t limit : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{1024},
                                std::uint64_t{PosixFileReader::kBlockSize}, size - 1, size, size + 1,
                                FileReader::kWholeFile}) {
        SCOPED_TRACE(limit);
        bool complete = false;
        const std::string got = ReadAll(SystemFileReader(), path, limit, complete);
        // True even for a limit of 0 or size - 1: stopping at the limit is a success and doesn't
        // mean the end of the file was reached.
        EXPECT_TRUE(complete);
        EXPECT_EQ(got, content.substr(0, static_cast<std::size_t>(std::min(limit, size))));
    }
    bool complete = false;
    EXPECT_EQ(ReadAll(SystemFileReader(), dir.write("empty", ""), FileReader::kWholeFile, complete), "");
    EXPECT_TRUE(complete);
}

// A pipe put where a file was must not stall the search waiting for a writer.
TEST(PosixFileReader, RefusesWhatIsNoRegularFile) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder");
    const std::string fifo = dir.folder() + "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string name : {"missing", "folder", "fifo"}) {
        SCOPED_TRACE(name);
        bool complete = true;
        EXPECT_EQ(ReadAll(SystemFileReader(), dir.folder() + name, FileReader::kWholeFile, complete), "");
        EXPECT_FALSE(complete);
    }
}

}  // namespace
}  // namespace tf
