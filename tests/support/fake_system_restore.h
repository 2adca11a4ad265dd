#pragma once
#include <stdexcept>
#include <vector>

#include "platform/system_restore.h"

namespace tf::test {

// A system that keeps restore points: answers from its settings and records every request.
class FakeSystemRestore final : public SystemRestore {
public:
    bool available = true;
    bool accepts = true;         // what SetRestorePoint returns
    bool throws = false;         // SetRestorePoint fails with an exception
    RestorePointStatus answer{0, 57};  // the status every accepted or refused call reports
    std::vector<RestorePointInfo> requests;

    bool Available() override { return available; }
    bool SetRestorePoint(const RestorePointInfo& info, RestorePointStatus& status) override {
        requests.push_back(info);
        if (throws)
            throw std::runtime_error("restore service failed");
        status = answer;
        return accepts;
    }
};

}  // namespace tf::test
