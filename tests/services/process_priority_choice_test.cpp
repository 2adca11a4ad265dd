/*
 * Runs ApplyProcessPriority against a fake priority service and checks three things for each case:
 * the nice values requested, the result returned and the step log lines written.
 */
#include <gtest/gtest.h>

#include "services/process_priority_choice.h"
#include "support/fake_process_priority.h"
#include "support/step_log_capture.h"

namespace tf {
namespace {

TEST(ProcessPriorityChoice, EachChoiceSetsItsNiceValueAndLogsTheOutcome) {
    struct Case {
        const char* name;
        std::string className;
        bool accepts, throws;
        int errorNumber;
        // Nice values the fake must have been asked for; an empty list means the class name is
        // turned down before any request.
        std::vector<int> requested;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"idle", "IDLE_PRIORITY_CLASS", true, false, 0, {19},
         {"prefdlg 6610 Process successful changed to IDLE_PRIORITY_CLASS"}},
        {"normal", "NORMAL_PRIORITY_CLASS", true, false, 0, {0},
         {"prefdlg 6610 Process successful changed to NORMAL_PRIORITY_CLASS"}},
        {"high", "HIGH_PRIORITY_CLASS", true, false, 0, {-5},
         {"prefdlg 6610 Process successful changed to HIGH_PRIORITY_CLASS"}},
        {"refused with an error number", "HIGH_PRIORITY_CLASS", false, false, 13, {-5},
         {"prefdlg 6612 Process changing returns false", "prefdlg 6613 Process changing returns error #13"}},
        {"refused without an error number", "HIGH_PRIORITY_CLASS", false, false, 0, {-5},
         {"prefdlg 6612 Process changing returns false"}},
        {"real-time is not offered", "REALTIME_PRIORITY_CLASS", true, false, 0, {},
         {"prefdlg 6612 Process changing returns false"}},
        {"empty text", "", true, false, 0, {}, {"prefdlg 6612 Process changing returns false"}},
        {"the call throws", "IDLE_PRIORITY_CLASS", true, true, 0, {19}, {"prefdlg 27882 Priority adjustment failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Log and fake are made anew for each case, so nothing recorded in one shows up in the
        // next.
        test::StepLogCapture log;
        test::FakeProcessPriority fake;
        fake.accepts = c.accepts;
        fake.throws = c.throws;
        fake.errorNumber = c.errorNumber;
        // Success needs a request that was accepted and did not throw. The real-time case has
        // accepts set but requests nothing, so false is expected.
        EXPECT_EQ(ApplyProcessPriority(fake, c.className), c.accepts && !c.throws && !c.requested.empty());
        EXPECT_EQ(fake.requested, c.requested);
        EXPECT_EQ(log.Entries(), c.log);
    }
}

}  // namespace
}  // namespace tf
