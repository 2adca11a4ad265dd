#pragma once
#include <vector>

#include "platform/screen_saver.h"

namespace tf::test {

// A screen saver that records every SetActive call in order.
// With available false it behaves like a desktop without the service: nothing changes.
class FakeScreenSaver final : public ScreenSaver {
public:
    bool active = true;
    bool available = true;
    std::vector<bool> setActiveCalls;
    int activeQueries = 0;

    bool Active() override {
        ++activeQueries;
        return active;
    }
    void SetActive(bool on) override {
        setActiveCalls.push_back(on);
        if (available)
            active = on;
    }
};

}  // namespace tf::test
