#pragma once
#include <cstdint>
#include <string>

namespace tf {

// What a restore-point request tells the system, as the system-restore interface takes it.
struct RestorePointInfo {
    int32_t EventType = 0;         // RestoreEventBegin or RestoreEventEnd
    int32_t RestorePointType = 0;  // RestoreTypeApplicationInstall or RestoreTypeModifySettings
    int64_t SequenceNumber = 0;    // 0 to begin; the number the begin gave to end
    std::string Description;       // at most RestoreDescriptionMax bytes
};

// What the system answers.
struct RestorePointStatus {
    int32_t nStatus = 0;  // 0: no error
    int64_t llSequenceNumber = 0;
};

enum : int32_t { RestoreEventBegin = 100, RestoreEventEnd = 101 };
enum : int32_t { RestoreTypeApplicationInstall = 0, RestoreTypeModifySettings = 12 };
// The description field holds 64 bytes with its terminating zero.
inline constexpr size_t RestoreDescriptionMax = 63;

// The system's restore points. This platform has none (NoSystemRestore); tests use a fake.
class SystemRestore {
public:
    virtual ~SystemRestore() = default;
    // The system keeps restore points and the interface can be reached now.
    virtual bool Available() = 0;
    // One request; true when the system accepted it, Status then holds its answer.
    virtual bool SetRestorePoint(const RestorePointInfo& info, RestorePointStatus& status) = 0;
};

}  // namespace tf
