#pragma once
#include <vector>

#include "platform/power_off.h"

namespace tf::test {

// Answers the questions from its settings and records every question and request in order.
class FakePowerOff final : public PowerOff {
public:
    struct Call {
        bool request;  // false: a question (CanDo)
        PowerAction action;
    };

    bool allowed = true;   // the answer of CanDo
    bool accepted = true;  // the answer of Request
    std::vector<Call> calls;

    bool CanDo(PowerAction action) override {
        calls.push_back({false, action});
        return allowed;
    }
    bool Request(PowerAction action) override {
        calls.push_back({true, action});
        return accepted;
    }
    int requests() const {
        int n = 0;
        for (const auto& c : calls)
            n += c.request ? 1 : 0;
        return n;
    }
};

}  // namespace tf::test
