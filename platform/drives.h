#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "services/system_roots.h"

namespace tf {

// The kinds of drive the job window adds at once.
enum class DriveType { Fixed, Removable, CdRom };

struct Drive {
    std::string Root;  // the mount point, with a trailing "/"
    DriveType Type;
    std::string Device;  // the device file as the mounts file names it
};

// The drives mounted in the system, in the order of the mounts file, each mount point once and only
// those that exist as folders. A file system on a block device is a CD/DVD drive (iso9660, udf, or
// a device "sr..."), removable (its disk's sysfs "removable" flag is 1) or fixed (any other disk).
// Network, memory, loop and pseudo file systems are no drives here.
std::vector<Drive> ParseDrives(std::string_view mountsText, const SystemRoots& roots);
// The same from <root>/proc/self/mounts; none when it cannot be read.
std::vector<Drive> ListDrives(const SystemRoots& roots = {});

// A drive or a network share as the archive file chooser lists them.
struct Volume {
    enum class Kind { Fixed, Removable, CdRom, Network };
    std::string Root;  // the mount point, with a trailing "/"
    Kind Type;
    std::string Label;   // a drive's volume label (from <root>/dev/disk/by-label), empty without one
    std::string Source;  // a network share's source, e.g. "server:/export" or "//server/share"
};
// The drives of ParseDrives with their labels, then the mounted network shares (nfs, cifs, smb3,
// sshfs and the like) with their sources, in the order of the mounts file.
std::vector<Volume> ParseVolumes(std::string_view mountsText, const SystemRoots& roots);
std::vector<Volume> ListVolumes(const SystemRoots& roots = {});

}  // namespace tf
