#pragma once
#include <deque>
#include <optional>

#include "platform/power_status.h"

namespace tf::test {

// A power status set by the test, counting how often it was asked.
// Answers queued in mainsSequence come first (one per call), then onMains holds.
class FakePowerStatus final : public PowerStatus {
public:
    std::optional<bool> onMains = true;
    std::optional<int> batteryPercent;
    std::deque<std::optional<bool>> mainsSequence;
    int onMainsCalls = 0;
    int batteryCalls = 0;

    std::optional<bool> OnMains() override {
        ++onMainsCalls;
        if (!mainsSequence.empty()) {
            const auto next = mainsSequence.front();
            mainsSequence.pop_front();
            return next;
        }
        return onMains;
    }
    std::optional<int> BatteryPercent() override {
        ++batteryCalls;
        return batteryPercent;
    }
};

}  // namespace tf::test
