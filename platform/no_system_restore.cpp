/*
 * Refuses each restore point request and hands back a cleared status.
 */
#include "platform/no_system_restore.h"

namespace tf {

bool NoSystemRestore::SetRestorePoint(const RestorePointInfo&, RestorePointStatus& status) {
    status = {};
    return false;
}

}  // namespace tf
