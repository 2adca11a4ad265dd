/*
 * Parses mount table text, given directly and through a temporary system root, and checks the
 * decoded fields and the lookup of mount points.
 */
#include "platform/mount_table.h"

#include <gtest/gtest.h>

#include "support/test_env.h"

namespace tf {
namespace {

TEST(MountTable, EveryFieldIsDecoded) {
    const auto mounts = ParseMounts(
        "LABEL\\040one /media/my\\040disk vfat rw,uid=1000 0 0\n"
        "/dev/sda1\t/mnt/tab\\011and\\134slash ext4 rw 0 0\n"
        "only-one-field\n"
        "\n"
        "dev /short\n");
    // Five input lines give three mounts: the line with one field and the empty line name no mount
    // point and are dropped.
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[0].Device, "LABEL one");
    EXPECT_EQ(mounts[0].MountPoint, "/media/my disk/");
    EXPECT_EQ(mounts[0].Type, "vfat");
    EXPECT_EQ(mounts[0].Options, "rw,uid=1000");
    EXPECT_EQ(mounts[1].Device, "/dev/sda1");
    // The escapes are octal: \011 is 9, a tab, and \134 is 92, a backslash. The closing slash is
    // added by the parser.
    EXPECT_EQ(mounts[1].MountPoint, "/mnt/tab\tand\\slash/");
    EXPECT_EQ(mounts[2].MountPoint, "/short/");
    EXPECT_EQ(mounts[2].Type, "");  // a line cut short keeps what it has
}

TEST(MountTable, ReadFromTheRootsGiven) {
    test::TempDir roots;
    EXPECT_EQ(MountTable::ReadSystem(SystemRoots{roots.path().string()}).MountPoints(),
              std::vector<std::string>{"/"});  // no mounts file: the root folder alone
    roots.write("proc/self/mounts", "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /mnt/usb\\040stick vfat rw 0 0\n");
    const MountTable table = MountTable::ReadSystem(SystemRoots{roots.path().string()});
    EXPECT_EQ(table.MountPoints(), (std::vector<std::string>{"/", "/mnt/usb stick/"}));
    EXPECT_TRUE(table.IsMountPoint("/mnt/usb stick"));
    // The parent of a mount point is no mount point itself.
    EXPECT_FALSE(table.IsMountPoint("/mnt/"));
}

}  // namespace
}  // namespace tf
