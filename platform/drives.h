#pragma once
#include <string>
#include <vector>

#include "platform/mount_table.h"
#include "platform/system_roots.h"

namespace tf {

// The kinds of drive the job window adds at once.
enum class DriveType { Fixed, Removable, CdRom };

struct Drive {
    std::string Root;  // the mount point, with a trailing "/"
    DriveType Type;
};

// The drives mounted in the system (<root>/proc/self/mounts), in the order of the mounts file, each
// mount point once and only those that exist as folders; none when the file cannot be read. A file
// system on a block device is a CD/DVD drive (iso9660, udf, or a device "sr..."), removable (its
// disk's sysfs "removable" flag is 1) or fixed (any other disk). Network, memory, loop and pseudo
// file systems are no drives here.
std::vector<Drive> ListDrives(const SystemRoots& roots = {});

}  // namespace tf
