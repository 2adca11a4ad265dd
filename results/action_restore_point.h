#pragma once
#include <cstdint>
#include <string>

#include "platform/system_restore.h"

namespace tf {

// The restore point a file dialog sets around one action, when its box "checksr" is checked. Begin
// stores the new point's sequence number in RestorePointSequence() (0 when none began); Finish ends
// that point and clears the number. Step-log lines under Unit: FirstStep to FirstStep + 3 when
// starting (check, set, begun, not begun), 9911 to 9914 when finishing. Never throws.
void StartRestorePoint(bool enabled, SystemRestore& restore, const std::string& unit, int32_t firstStep);
void FinishRestorePoint(bool enabled, SystemRestore& restore, const std::string& unit);

}  // namespace tf
