/*
 * Checks that ReadFoundFile reads a file only if it is still the one recorded earlier by device
 * and inode number. Found takes that record, a test then changes the folder, and Read shows what
 * comes back. The order matters: a record taken after the change would match the replacement. A
 * second test reaches files whose path is too long for a plain system call.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_reader.h"
#include "platform/found_file.h"
#include "support/deep_folder.h"
#include "support/test_env.h"

namespace tf {
namespace {

// The file as a walk finds it: by its status, optionally with its folder held open.
FoundFile Found(const std::string& folder, const std::string& name, bool openFolder) {
    // lstat doesn't follow a link, so the recorded identity is that of the name itself. Device and
    // inode number together make up the identity.
    struct stat st {};
    EXPECT_EQ(::lstat((folder + name).c_str(), &st), 0);
    FoundFile file{folder, name, nullptr, FileId{st.st_dev, st.st_ino}};
    if (openFolder)
        file.Dir = std::make_shared<const OpenFolder>(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return file;
}

// nullopt stands for a failed read, which keeps it apart from a file that was read and is empty.
std::optional<std::string> Read(const FoundFile& file) {
    std::string got;
    const bool complete = SystemFileReader().ReadFoundFile(file, FileReader::kWholeFile,
                                                           [&got](const unsigned char* data, std::size_t size) {
                                                               got.append(reinterpret_cast<const char*>(data), size);
                                                           });
    return complete ? std::optional<std::string>(got) : std::nullopt;
}

// What may happen to a file between the walk and the read; only the file itself may be read.
TEST(ReadFoundFile, ReadsOnlyTheFileTheWalkSaw) {
    struct Case {
        const char* what;
        std::function<void(const std::string& dir)> change;
        std::optional<std::string> read;
    };
    // The replacement is made under another name and renamed over f. While both exist they can't
    // share an inode number; removing f first could let the new file get the old number and pass
    // as the walked one.
    const auto replaceBy = [](const std::string& dir, const std::function<void(const std::string&)>& make) {
        make(dir + "new");
        ASSERT_EQ(::rename((dir + "new").c_str(), (dir + "f").c_str()), 0);
    };
    const Case cases[] = {
        {"unchanged", [](const std::string&) {}, "walked"},
        {"rewritten in place: still that file",
         [](const std::string& dir) {
             // Opening with O_TRUNC empties the file but keeps its inode, so the identity still
             // matches and the new bytes are expected.
             const int fd = ::open((dir + "f").c_str(), O_WRONLY | O_TRUNC);
             ASSERT_EQ(::write(fd, "rewritten", 9), 9);
             ::close(fd);
         },
         "rewritten"},
        {"a link to its twin in its place",
         [&](const std::string& dir) {
             // The twin holds the same bytes as f, so following the link would return "walked" and
             // the text alone would not show the mistake.
             replaceBy(dir, [&](const std::string& n) { ASSERT_EQ(::symlink((dir + "twin").c_str(), n.c_str()), 0); });
         },
         std::nullopt},
        {"a hard link of its twin in its place",
         [&](const std::string& dir) {
             replaceBy(dir, [&](const std::string& n) { ASSERT_EQ(::link((dir + "twin").c_str(), n.c_str()), 0); });
         },
         std::nullopt},
        {"a copy with the same bytes in its place",
         [&](const std::string& dir) {
             replaceBy(dir, [](const std::string& n) {
                 const int fd = ::open(n.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                 ASSERT_EQ(::write(fd, "walked", 6), 6);
                 ::close(fd);
             });
         },
         std::nullopt},
        {"a fifo in its place",
         [&](const std::string& dir) {
             // A plain blocking open of a fifo for reading waits until a writer comes, and here
             // none does.
             replaceBy(dir, [](const std::string& n) { ASSERT_EQ(::mkfifo(n.c_str(), 0600), 0); });
         },
         std::nullopt},
        {"removed", [](const std::string& dir) { ASSERT_EQ(::unlink((dir + "f").c_str()), 0); }, std::nullopt},
    };
    for (const auto& c : cases) {
        // Both ways to the file must give the same answer: from the folder held open and by its
        // path. Each pass gets a fresh folder, since the change before it replaced or removed f.
        for (const bool openFolder : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (openFolder ? ", by its open folder" : ", by path"));
            test::TempDir dir;
            dir.write("f", "walked");
            dir.write("twin", "walked");
            const FoundFile file = Found(dir.folder(), "f", openFolder);
            c.change(dir.folder());
            EXPECT_EQ(Read(file), c.read);
        }
    }
}

TEST(ReadFoundFile, ReachesFilesBelowPathsLongerThanTheSystemTakes) {
    test::TempDir dir;
    const test::DeepFolder deep(dir.folder());
    const std::string path = deep.Write("f", "deep down");
    ASSERT_GT(path.size(), 4096u);
    struct stat st {};
    // Cleared first, so that the ENAMETOOLONG checked below comes from this stat call.
    errno = 0;
    ASSERT_NE(::stat(path.c_str(), &st), 0);
    ASSERT_EQ(errno, ENAMETOOLONG);  // what a read by path runs into

    // The path can't be passed to stat whole, so the folder is opened first and the file's
    // identity is taken relative to that descriptor. The test owns the descriptor and closes it.
    const int folder = OpenFolderPath(deep.Path());
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::fstatat(folder, "f", &st, AT_SYMLINK_NOFOLLOW), 0);
    ::close(folder);
    EXPECT_EQ(Read(FoundFile::At(path, FileId{st.st_dev, st.st_ino})), "deep down");
    // The right path with an inode number one too high must be refused: the identity decides, not
    // the name.
    EXPECT_EQ(Read(FoundFile::At(path, FileId{st.st_dev, st.st_ino + 1})), std::nullopt);
    EXPECT_EQ(Read(FoundFile::At(deep.Path() + "missing", FileId{st.st_dev, st.st_ino})), std::nullopt);
    EXPECT_LT(OpenFolderPath(deep.Path() + "missing/"), 0);
}

}  // namespace
}  // namespace tf
