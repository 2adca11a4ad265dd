#pragma once
#include <string>
#include <vector>

#include "services/steplog.h"
#include "test_env.h"

namespace tf::test {

// Turns the step log on into a temporary file while it lives and reads the entries back.
class StepLogCapture {
public:
    StepLogCapture();
    ~StepLogCapture();
    StepLogCapture(const StepLogCapture&) = delete;
    StepLogCapture& operator=(const StepLogCapture&) = delete;

    // Each entry as "unit step text", e.g. "prefdlg 6612 Process changing returns false".
    std::vector<std::string> Entries() const;

private:
    TempDir dir_;
    StepLogState saved_;
};

}  // namespace tf::test
