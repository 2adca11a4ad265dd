#pragma once
#include <stdexcept>
#include <vector>

#include "platform/process_priority.h"

namespace tf::test {

// Records every nice value asked for; refuses with ErrorNumber or throws when told to.
class FakeProcessPriority final : public ProcessPriority {
public:
    bool accepts = true;
    int errorNumber = 0;
    bool throws = false;
    std::vector<int> requested;

    bool SetNiceValue(int nice, int& error) override {
        requested.push_back(nice);
        if (throws)
            throw std::runtime_error("priority call failed");
        error = accepts ? 0 : errorNumber;
        return accepts;
    }
};

}  // namespace tf::test
