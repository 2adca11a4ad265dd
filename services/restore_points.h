#pragma once
#include <cstdint>
#include <string>

#include "platform/system_restore.h"

namespace tf {

// The description every caller passes.
inline constexpr const char* RestorePointDescription = "Checkpoint Tandriflex Prevalux";

// The answer of a begin or an end, with success and sequence number kept apart, so that an
// error code can never be taken for a restore point.
struct RestorePointResult {
    bool Ok = false;       // the system carried the request out and reported no error
    int64_t Sequence = 0;  // the restore point's sequence number; 0 when a begin failed
    int32_t Status = 0;    // the system's status code (0: no error)
};

// Begins a system change (a new restore point). Never throws: no restore points, a refused call or
// a failing call give Ok false. A description longer than the system's field is cut to fit.
RestorePointResult BeginRestorePoint(SystemRestore& restore, const std::string& description, bool appInstall);
// Ends the system change Sequence began.
RestorePointResult EndRestorePoint(SystemRestore& restore, const std::string& description, bool appInstall,
                                   int64_t sequence);
// The system keeps restore points; false on any failure.
bool RestorePointsAvailable(SystemRestore& restore);

// The sequence number of the restore point the program began last, 0 when none is open. The
// dialogs that begin one store Sequence here (0 when the begin failed) and end it when it is > 0.
int64_t& RestorePointSequence();

// The system restore the program's windows use; NoSystemRestore until main sets another.
SystemRestore& AppSystemRestore();
void SetAppSystemRestore(SystemRestore* restore);

}  // namespace tf
