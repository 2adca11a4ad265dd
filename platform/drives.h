#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/mount_table.h"
#include "platform/system_roots.h"

namespace tf {

// The kinds of drive the job window adds at once.
enum class DriveType { Fixed, Removable, CdRom };

struct Drive {
    std::string Root;  // the mount point, with a trailing "/"
    DriveType Type;
    std::string Device;  // the device file as the mounts file names it
};

// The drives mounted in the system (<root>/proc/self/mounts), in the order of the mounts file, each
// mount point once and only those that exist as folders; none when the file cannot be read. A file
// system on a block device is a CD/DVD drive (iso9660, udf, or a device "sr..."), removable (its
// disk's sysfs "removable" flag is 1) or fixed (any other disk). Network, memory, loop and pseudo
// file systems are no drives here.
std::vector<Drive> ListDrives(const SystemRoots& roots = {});

// Every mount point named in a mounts file, each once with a trailing "/", in the file's order;
// pseudo and network file systems too, since any of them can hold a file.
std::vector<std::string> ParseMountPoints(std::string_view mountsText);
// The same from <root>/proc/self/mounts; "/" alone when it cannot be read.
std::vector<std::string> ListMountPoints(const SystemRoots& roots = {});
// The mount point that holds Folder: the longest mount point that is a prefix of Folder taken with
// a trailing "/" (so "/mnt/usb" holds "/mnt/usb/x/" but not "/mnt/usb2/"). Empty when none does.
std::string MountPointOf(const std::string& folder, const std::vector<std::string>& mountPoints);

// A drive or a network share as the archive file chooser lists them.
struct Volume {
    enum class Kind { Fixed, Removable, CdRom, Network };
    std::string Root;  // the mount point, with a trailing "/"
    Kind Type;
    std::string Label;   // a drive's volume label (from <root>/dev/disk/by-label), empty without one
    std::string Source;  // a network share's source, e.g. "server:/export" or "//server/share"
};
// The drives of ListDrives with their labels, then the mounted network shares (nfs, cifs, smb3,
// sshfs and the like) with their sources, in the order of <root>/proc/self/mounts.
std::vector<Volume> ListVolumes(const SystemRoots& roots = {});

}  // namespace tf
