/*
 * Compares file checksums with fixed digests, the MD5 lanes with the digest of each single file,
 * and covers failing reads, unknown methods and the digest's text form. Much of it runs twice,
 * over real files in a temporary folder and over a fake reader that serves the same content from a
 * map. The fake's block size and point of failure are set by each test, which puts block borders
 * and errors at chosen places.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/search/checksum.h"
#include "support/fake_file_reader.h"
#include "support/test_env.h"

namespace tf {
namespace {

// The name labels a failing case and is also the name of the file written for it, which the checks
// after the loop rely on to find "crc abc".
struct Vector {
    ChecksumMethod method;
    const char* name;
    std::string content;
    const char* text;
};

const Vector kVectors[] = {
    {ChecksumMethod::CRC32, "crc check", "123456789", "CBF43926"},
    {ChecksumMethod::CRC32, "crc empty", "", "00000000"},
    {ChecksumMethod::CRC32, "crc abc", "abc", "352441C2"},
    {ChecksumMethod::MD5, "md5 empty", "", "D41D8CD98F00B204E9800998ECF8427E"},
    {ChecksumMethod::MD5, "md5 abc", "abc", "900150983CD24FB0D6963F7D28E17F72"},
    {ChecksumMethod::MD5, "md5 million", std::string(1000000, 'a'), "7707D6AE4E027C70EEA2A935C2296F21"},
    {ChecksumMethod::SHA1, "sha1 empty", "", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
    {ChecksumMethod::SHA1, "sha1 abc", "abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
    {ChecksumMethod::SHA1, "sha1 million", std::string(1000000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
};

// The million-byte vectors span several blocks of the system reader and end inside one.
TEST(ChecksumOfFile, KnownVectorsThroughEveryReader) {
    test::TempDir dir;
    for (const auto& v : kVectors) {
        SCOPED_TRACE(v.name);
        const std::string path = dir.write(v.name, v.content);
        // A missing checksum turns into "none", which matches no expected text and so fails with a
        // readable message.
        EXPECT_EQ(ChecksumOfFile(path, v.method).value_or("none"), v.text);

        test::FakeFileReader fake;
        // MD5 and SHA-1 work on 64-byte blocks; reads of 61 bytes end at shifting places within
        // them, so leftovers must be carried from one read to the next.
        fake.BlockSize = 61;
        fake.Files[path] = v.content;
        EXPECT_EQ(ChecksumOfFile(path, v.method, fake).value_or("none"), v.text);
    }
    const std::string abc = dir.folder() + "crc abc";
    EXPECT_EQ(CRC32OfFile(abc).value_or("none"), "352441C2");
    EXPECT_EQ(MD5OfFile(abc).value_or("none"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(SHA1OfFile(abc).value_or("none"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

// The MD5 lanes over the files of a tree give OpenSSL's digests, whatever the mix of sizes in the
// lanes; a file that cannot be opened or read gives none and takes no lane's digest with it.
TEST(Md5FilesInLanes, EqualOpenSslOnTheFilesOfATree) {
    test::TempDir dir;
    std::vector<FoundFile> files;
    std::string content;
    for (int i = 0; i < 150; ++i) {
        // No two sizes are equal, so a digest delivered for the wrong file shows. The first 130
        // stay below 700 bytes, starting with an empty file and wrapping at i = 19 (703 becomes
        // 3); the last 20 run from 390000 to 447000 bytes.
        const size_t size = i < 130 ? static_cast<size_t>(i) * 37 % 700 : static_cast<size_t>(i) * 3000;
        content.resize(size);
        for (size_t b = 0; b < size; ++b)
            content[b] = static_cast<char>((b * 131 + static_cast<size_t>(i) * 7) >> 3);
        const std::string path = dir.write("t" + std::to_string(i % 7) + "/f" + std::to_string(i), content);
        struct stat st {};
        ::stat(path.c_str(), &st);
        files.push_back(FoundFile::At(path, FileId{st.st_dev, st.st_ino}));
    }
    // Placed among the short files, so that good files come before and after the failure.
    // Everything from index 40 on moves up by one.
    files.insert(files.begin() + 40, FoundFile::At(dir.folder() + "missing", FileId{}));
    test::FakeFileReader fake;
    fake.BlockSize = 61;
    // The cast gives both entries one pointer type, which the braced list needs.
    for (FileReader* reader : {&SystemFileReader(), static_cast<FileReader*>(&fake)}) {
        // The fake's map is filled from disk only for its own round. The missing file is left out,
        // because naming it in Files would create an entry for it.
        if (reader == &fake)
            for (const auto& f : files)
                if (f.Name != "missing")
                    ReadWholeFileText(f.Path(), fake.Files[f.Path()]);
        std::vector<std::optional<std::string>> got(files.size());
        // Counts the results per file, so that one never reported and one reported twice both
        // fail.
        std::vector<int> done(files.size(), 0);
        size_t next = 0;
        // The feed hands out indexes until none is left, opens the file for an index and takes its
        // result. Results are stored by index, so the order in which they arrive does not matter.
        Md5FilesInLanes(Md5FileFeed{
            [&]() -> std::optional<size_t> {
                if (next == files.size())
                    return std::nullopt;
                return next++;
            },
            [&](size_t i) { return reader->OpenFoundFile(files[i]); },
            [&](size_t i, std::optional<ChecksumKey> key) {
                ++done[i];
                if (key)
                    got[i] = key->Text();
            }});
        for (size_t i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(files[i].Name);
            EXPECT_EQ(done[i], 1);
            // The expected digest comes from the file on disk in both rounds. For the missing file
            // both sides are empty and compare equal.
            EXPECT_EQ(got[i], MD5OfFile(files[i].Path()));
        }
        EXPECT_FALSE(got[40].has_value());
    }
}

TEST(ChecksumOfFile, NoChecksumForAFileThatCannotBeReadToItsEnd) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder");
    const std::string content(10000, 'x');
    for (auto method : {ChecksumMethod::CRC32, ChecksumMethod::MD5, ChecksumMethod::SHA1}) {
        SCOPED_TRACE(static_cast<int>(method));
        EXPECT_FALSE(ChecksumOfFile(dir.folder() + "missing", method).has_value());
        EXPECT_FALSE(ChecksumOfFile(dir.folder() + "folder", method).has_value());

        test::FakeFileReader fake;
        fake.BlockSize = 4096;
        fake.Files["/f"] = content;
        // An exception thrown while reading must also end as an empty result; if it escaped, the
        // test would fail.
        for (auto kind : {test::FakeFileReader::Failure::ReadError, test::FakeFileReader::Failure::Exception}) {
            // The points lie at the start, on both sides of the first block's end at 4096, and
            // around the end of the content. At 10000 the whole content has been delivered, yet an
            // error there must still prevent a checksum.
            for (std::uint64_t at : {0u, 4095u, 4096u, 9999u, 10000u}) {
                SCOPED_TRACE(at);
                fake.FailAfter = at;
                fake.FailureKind = kind;
                EXPECT_FALSE(ChecksumOfFile("/f", method, fake).has_value());
            }
        }
    }
}

TEST(ChecksumOfFile, MethodOutsideTheThreeGivesNoChecksum) {
    test::TempDir dir;
    const std::string path = dir.write("f", "abc");
    test::FakeFileReader fake;
    fake.Files[path] = "abc";
    for (int method : {-1, 3, 100}) {
        SCOPED_TRACE(method);
        EXPECT_FALSE(ChecksumOfFile(path, static_cast<ChecksumMethod>(method)).has_value());
        EXPECT_FALSE(ChecksumOfFile(path, static_cast<ChecksumMethod>(method), fake).has_value());
    }
    // The fake lives through all the rounds, so this shows that no method was looked at only after
    // turning to the reader.
    EXPECT_EQ(fake.Calls, 0);
}

TEST(DigestText, TwoUpperCaseDigitsPerByteHighHalfFirst) {
    // 0x0F shows that a leading zero is kept, 0xA0 that the high half comes first, and 0x5c that
    // letters come out in upper case.
    const unsigned char bytes[] = {0x00, 0x0F, 0xA0, 0xFF, 0x5c};
    EXPECT_EQ(DigestText(bytes, sizeof bytes), "000FA0FF5C");
    EXPECT_EQ(DigestText(bytes, 0), "");
}

}  // namespace
}  // namespace tf
