#pragma once
#include "platform/system_restore.h"

namespace tf {

// Linux has no system-wide restore points: nothing is available and every request is refused.
class NoSystemRestore final : public SystemRestore {
public:
    bool Available() override { return false; }
    bool SetRestorePoint(const RestorePointInfo& info, RestorePointStatus& status) override;
};

}  // namespace tf
