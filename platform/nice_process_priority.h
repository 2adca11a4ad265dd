#pragma once
#include "platform/process_priority.h"

namespace tf {

// setpriority for every thread of the process: on Linux the nice value belongs to each thread.
// Raising the priority above the one the program started with needs the right to (CAP_SYS_NICE or
// RLIMIT_NICE); without it the system refuses and the priority stays.
class NiceProcessPriority final : public ProcessPriority {
public:
    bool SetNiceValue(int nice, int& errorNumber) override;
};

}  // namespace tf
