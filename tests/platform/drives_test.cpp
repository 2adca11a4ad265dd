/*
 * Runs the drive and mount listing against a made-up system. One temporary folder takes the place
 * of the root above proc, sys and dev and is handed over as SystemRoots; a second one holds real
 * folders that serve as mount points. ListDrives and ListVolumes have to join the mounts text with
 * the sysfs links and flags, so both must be written before the call. ParseMountPoints and
 * MountPointOf need no files and are tested on plain values.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/drives.h"
#include "support/test_env.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// A fake /sys/class/block: sda (fixed disk) with a partition, sdb (removable stick) with a
// partition, sr0 (optical), loop0, and dm-0 reached through /dev/mapper.
void MakeSysfs(const test::TempDir& roots) {
    // The removable flag belongs to the whole disk; a partition folder has only its partition
    // file. So sdb1 can be told as removable only by going up to sdb.
    roots.write("sys/block/sda/removable", "0\n");
    roots.write("sys/block/sda/sda1/partition", "1\n");
    roots.write("sys/block/sdb/removable", "1\n");
    roots.write("sys/block/sdb/sdb1/partition", "1\n");
    roots.write("sys/block/sr0/removable", "1\n");
    roots.write("sys/block/loop0/removable", "0\n");
    roots.write("sys/block/dm-0/removable", "0\n");
    fs::create_directories(roots.path() / "sys/class/block");
    // The target is relative to sys/class/block: for "sda/sda1" the link sda1 leads to
    // sys/block/sda/sda1, whose parent folder is the disk. A flat folder in place of the link
    // would lose that way up.
    for (const char* link : {"sda/sda1", "sdb/sdb1", "sr0", "loop0", "dm-0"})
        fs::create_directory_symlink("../../block/" + std::string(link),
                                     roots.path() / "sys/class/block" / fs::path(link).filename());
    roots.write("dev/dm-0", "");
    fs::create_directories(roots.path() / "dev/mapper");
    // The mounts text names /dev/mapper/vg-home, but sysfs knows only dm-0; following this link
    // joins the two.
    fs::create_symlink("../dm-0", roots.path() / "dev/mapper/vg-home");
}

TEST(Drives, ClassifiedFromTheMountsAndSysfs) {
    test::TempDir roots, mounts;
    MakeSysfs(roots);
    for (const char* p : {"root", "home", "usb stick", "cdrom", "snap", "tmp", "net", "missing-later"})
        fs::create_directories(mounts.path() / p);
    fs::remove(mounts.path() / "missing-later");
    const std::string m = mounts.folder();
    // Of these ten lines four become drives: sda1, vg-home, sdb1 and sr0. The loop device, tmpfs,
    // the network share, the folder that is gone, the repeated line and the garbage add nothing.
    const std::string text = "/dev/sda1 " + m + "root ext4 rw 0 0\n" +
                             "/dev/mapper/vg-home " + m + "home ext4 rw 0 0\n" +
                             "/dev/sdb1 " + m + "usb\\040stick vfat rw 0 0\n" +
                             "/dev/sr0 " + m + "cdrom iso9660 ro 0 0\n" +
                             "/dev/loop0 " + m + "snap squashfs ro 0 0\n" +
                             "tmpfs " + m + "tmp tmpfs rw 0 0\n" +
                             "server:/export " + m + "net nfs rw 0 0\n" +
                             "/dev/sda1 " + m + "missing-later ext4 rw 0 0\n" +
                             "/dev/sda1 " + m + "root ext4 rw 0 0\n" +  // mounted twice: listed once
                             "garbage\n";
    roots.write("proc/self/mounts", text);
    const auto drives = ListDrives(SystemRoots{roots.path().string()});
    // Must stop the test on a wrong count, since the loop below indexes expected by the position
    // in drives.
    ASSERT_EQ(drives.size(), 4u);
    const std::pair<std::string, DriveType> expected[] = {
        {m + "root/", DriveType::Fixed},
        {m + "home/", DriveType::Fixed},
        {m + "usb stick/", DriveType::Removable},
        {m + "cdrom/", DriveType::CdRom},
    };
    // Drives are compared by position, so they have to keep the order of the mounts text. Each
    // root ends in a slash that the text doesn't have, and \040 is turned back into a blank.
    for (size_t i = 0; i < drives.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(drives[i].Root, expected[i].first);
        EXPECT_EQ(drives[i].Type, expected[i].second);
    }
}

TEST(Drives, VolumesCarryTheirLabelsAndNetworkSharesTheirSources) {
    test::TempDir roots, mounts;
    MakeSysfs(roots);
    fs::create_directories(roots.path() / "dev/disk/by-label");
    // The label is the link's name, with \x20 for a blank. It points to dm-0 while the mount names
    // vg-home, so the label is found only when both are resolved to the same device.
    fs::create_symlink("../../dm-0", roots.path() / "dev/disk/by-label/Home\\x20Disk");
    for (const char* p : {"root", "home", "share"})
        fs::create_directories(mounts.path() / p);
    const std::string m = mounts.folder();
    const std::string text = "/dev/sda1 " + m + "root ext4 rw 0 0\n" +
                             "/dev/mapper/vg-home " + m + "home ext4 rw 0 0\n" +
                             "//srv/music\\040box " + m + "share cifs rw 0 0\n" +
                             "server:/export " + m + "gone nfs4 rw 0 0\n" +  // listed without being touched
                             "tmpfs " + m + "tmp tmpfs rw 0 0\n";
    roots.write("proc/self/mounts", text);
    const auto volumes = ListVolumes(SystemRoots{roots.path().string()});
    // Five lines, four volumes: tmpfs is left out, but network shares count here, unlike in
    // ListDrives. The folder "gone" was never created and still has to appear.
    ASSERT_EQ(volumes.size(), 4u);
    EXPECT_EQ(volumes[0].Root, m + "root/");
    // No by-label link leads to sda1, so its label is empty.
    EXPECT_EQ(volumes[0].Label, "");
    EXPECT_EQ(volumes[1].Label, "Home Disk");
    EXPECT_EQ(volumes[1].Type, Volume::Kind::Fixed);
    EXPECT_EQ(volumes[2].Type, Volume::Kind::Network);
    EXPECT_EQ(volumes[2].Source, "//srv/music box");
    EXPECT_EQ(volumes[3].Root, m + "gone/");
    EXPECT_EQ(volumes[3].Source, "server:/export");
}

TEST(Drives, NoMountsFileGivesNoDrives) {
    test::TempDir roots;
    EXPECT_TRUE(ListDrives(SystemRoots{roots.path().string()}).empty());
}

TEST(Drives, MountPointsOfEveryFileSystemEachOnce) {
    const std::string text = "/dev/sda1 / ext4 rw 0 0\n"
                             "proc /proc proc rw 0 0\n"
                             "tmpfs /tmp tmpfs rw 0 0\n"
                             "/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n"
                             "server:/export /net/home nfs rw 0 0\n"
                             "/dev/sda1 / ext4 rw 0 0\n"
                             "none relative-point tmpfs rw 0 0\n"
                             "garbage\n";
    // Unlike the drive list, this keeps proc, tmpfs and nfs. The second "/" , the relative mount
    // point and the garbage line fall away, and the rest stays in the order of the text.
    EXPECT_EQ(ParseMountPoints(text),
              (std::vector<std::string>{"/", "/proc/", "/tmp/", "/media/usb stick/", "/net/home/"}));
    test::TempDir roots;
    // With no mounts file the root folder is still reported, where ListDrives returns an empty
    // list.
    EXPECT_EQ(ListMountPoints(SystemRoots{roots.path().string()}), std::vector<std::string>{"/"});
}

TEST(Drives, AFolderLiesOnTheLongestMountPointThatHoldsIt) {
    // Mount points are given with and without the closing slash, and the answer has it either way.
    // "/mnt/usb/inner/deep/" lies below "/", "/mnt/usb" and "/mnt/usb/inner/"; the last is the
    // longest and wins.
    const std::vector<std::string> mounts = {"/", "/mnt/usb", "/mnt/usb/inner/", "/home/"};
    const std::pair<const char*, const char*> cases[] = {
        {"/data/old/", "/"},
        {"/mnt/usb/x/", "/mnt/usb/"},
        {"/mnt/usb", "/mnt/usb/"},
        {"/mnt/usb2/", "/"},  // a prefix of the name is no mount of it
        {"/mnt/usb/inner/deep/", "/mnt/usb/inner/"},
        {"/home/", "/home/"},
        {"relative/", ""},
    };
    for (const auto& [folder, expected] : cases) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(MountPointOf(folder, mounts), expected);
    }
    // There is no fallback to "/": an empty list gives an empty answer.
    EXPECT_EQ(MountPointOf("/data/", {}), "");
}

}  // namespace
}  // namespace tf
