/*
 * Tests which folders a search must leave alone: system folders, trash folders and lost+found. The
 * decision takes a folder path, a table of mount points and the user's trash folder. The mount
 * points matter because some names are protected only directly below one. The tests give the table
 * by hand, then read it from a made-up system root, and last derive the trash folder from the
 * environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "app/search/protected_folders.h"
#include "support/scoped_env.h"
#include "support/test_env.h"

namespace tf {
namespace {

using test::ScopedEnv;

TEST(ProtectedFolders, SystemTrashAndLostFoundFolders) {
    const MountTable mounts({"/", "/mnt/usb", "/media/my disk/"});
    const std::string trash = "/home/ann/.local/share/Trash/";
    struct Case {
        const char* Folder;
        bool Protected;
    };
    const Case cases[] = {
        {"/", false},
        {"/home/ann/", false},
        {"/proc/", true},
        {"/proc/1/fd/", true},
        {"/sys/block/", true},
        {"/dev/", true},
        {"/run/user/1000/", true},
        {"/dev", true},  // without its trailing '/'
        {"/processes/", false},
        {"/system/", false},
        {"/devices/", false},
        {"/running/", false},
        {"/data/proc/", false},
        {"/.Trash/", true},
        {"/.Trash-1000/", true},
        {"/mnt/usb/.Trash-0/files/x/", true},
        {"/mnt/usb/.Trash/", true},
        {"/mnt/usb/.Trash-/", false},
        {"/mnt/usb/.Trash-12a/", false},
        {"/mnt/usb/.trash/", false},  // letter case counts on this platform
        {"/mnt/usb/.TrashCan/", false},
        {"/mnt/usb/data/.Trash-1000/", false},  // not directly below a mount point
        {"/mnt/.Trash/", false},
        {"/lost+found/", true},
        {"/media/my disk/lost+found/", true},
        {"/media/my disk/lost+found/sub/", true},
        {"/data/x/lost+found/", false},
        {"/mnt/usb/Lost+Found/", false},
        {"/home/ann/.local/share/Trash/", true},
        {"/home/ann/.local/share/Trash/files/photos/", true},
        {"/home/ann/.local/share/Trashy/", false},
        {"/home/ann/.local/share/", false},
        {"/home/Ann/.local/share/Trash/", false},
    };
    // Prefixes must end at a folder boundary: /proc/1/fd/ is protected but /processes/ is not.
    // After ".Trash-" digits alone are accepted, so an empty suffix or "12a" fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Folder);
        EXPECT_EQ(IsProtectedFolder(c.Folder, mounts, trash), c.Protected);
    }
}

TEST(ProtectedFolders, MountTableDecodesEscapedMountPoints) {
    test::TempDir roots;
    // The escapes are octal character codes: \040 is a space, \011 a tab and \134 a backslash. The
    // last line has no line break, and "broken-line" has no second field to read.
    roots.write("proc/self/mounts",
                "sysfs /sys sysfs rw,nosuid 0 0\n"
                "/dev/sdb1 /media/my\\040disk vfat rw 0 0\n"
                "/dev/sdc1 /mnt/tab\\011and\\134slash ext4 rw 0 0\n"
                "broken-line\n"
                "\n"
                "none none tmpfs rw 0 0");
    const MountTable mounts = MountTable::ReadSystem(SystemRoots{roots.path().string()});
    // "none" is not an absolute path and is left out. The root stands last although no line of the
    // table names it.
    EXPECT_EQ(mounts.MountPoints(),
              (std::vector<std::string>{"/sys/", "/media/my disk/", "/mnt/tab\tand\\slash/", "/"}));
    EXPECT_TRUE(mounts.IsMountPoint("/media/my disk"));
    EXPECT_TRUE(IsProtectedFolder("/mnt/tab\tand\\slash/.Trash-7/", mounts, ""));
    EXPECT_FALSE(mounts.IsMountPoint("/media/my"));
}

TEST(ProtectedFolders, UserTrashFollowsTheDataFolder) {
    const std::string home = std::getenv("HOME");
    struct Case {
        const char* DataHome;
        std::string Expected;
    };
    const Case cases[] = {
        {"/x/data", "/x/data/Trash/"},
        {"/x/data/", "/x/data/Trash/"},
        {"relative/data", home + "/.local/share/Trash/"},  // not absolute: ignored
        {"", home + "/.local/share/Trash/"},
        {nullptr, home + "/.local/share/Trash/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.DataHome ? c.DataHome : "unset");
        ScopedEnv env("XDG_DATA_HOME", c.DataHome);
        EXPECT_EQ(UserTrashFolder(), c.Expected);
        // No trash folder is passed here, so the function has to find the one the environment
        // sets, while ScopedEnv is still in force.
        EXPECT_TRUE(IsProtectedFolder(c.Expected + "files/", MountTable({"/"})));
        // Cutting six characters removes "Trash/": /x/data/Trash/ becomes /x/data/, the parent,
        // which must stay searchable.
        EXPECT_FALSE(IsProtectedFolder(c.Expected.substr(0, c.Expected.size() - 6), MountTable({"/"})));
    }
}

}  // namespace
}  // namespace tf
