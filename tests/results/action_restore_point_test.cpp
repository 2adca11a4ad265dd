/*
 * Drives the start and the finish of a restore point against a fake system service and compares
 * the log lines and requests with a table. The two calls are linked by a sequence number kept
 * outside them: the start stores it and the finish uses and clears it.
 */
#include "results/action_restore_point.h"

#include <gtest/gtest.h>

#include "services/restore_points.h"
#include "support/fake_system_restore.h"
#include "support/step_log_capture.h"

namespace tf {
namespace {

TEST(ActionRestorePoint, BeginsAndEndsOnePointAndLogsEachStep) {
    struct Case {
        const char* name;
        // The cases give these flags in this order. With throws set the service fails after the
        // request was recorded, so the begin still shows in events.
        bool enabled, available, accepts, throws;
        std::vector<std::string> lines;
        std::vector<int32_t> events;  // the requests the system saw
    };
    const std::string check = " Check whether setting of restore point is available.";
    const std::string ok = " Setting of restore point successful.";
    const std::string failed = " Setting restore point was not successful.";
    // Start numbers its lines from the step it is given: 11 for the check, 12 for the request, 13
    // for success or 14 for failure. Finish takes no step and uses 9911 to 9913.
    const Case cases[] = {
        {"box unchecked", false, true, true, false, {}, {}},
        {"no restore points", true, false, true, false, {"fileprog 11" + check, "fileprog 9911" + check}, {}},
        {"begun and ended", true, true, true, false,
         {"fileprog 11" + check, "fileprog 12 Set restore point now.", "fileprog 13" + ok, "fileprog 9911" + check,
          "fileprog 9912 Finsh restore point now.", "fileprog 9913" + ok},
         {RestoreEventBegin, RestoreEventEnd}},
        // A refused begin is logged as such and nothing is ended afterwards.
        {"begin refused", true, true, false, false,
         {"fileprog 11" + check, "fileprog 12 Set restore point now.", "fileprog 14" + failed, "fileprog 9911" + check,
          "fileprog 9912 Finsh restore point now."},
         {RestoreEventBegin}},
        {"the service fails", true, true, true, true,
         {"fileprog 11" + check, "fileprog 12 Set restore point now.", "fileprog 14" + failed, "fileprog 9911" + check,
          "fileprog 9912 Finsh restore point now."},
         {RestoreEventBegin}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::StepLogCapture log;
        test::FakeSystemRestore restore;
        restore.available = c.available;
        restore.accepts = c.accepts;
        restore.throws = c.throws;
        RestorePointSequence() = 0;
        StartRestorePoint(c.enabled, restore, "fileprog", 11);
        // Two events mean an accepted begin, and just then the number 57 from the service is kept.
        EXPECT_EQ(RestorePointSequence(), c.events.size() == 2 ? 57 : 0);
        FinishRestorePoint(c.enabled, restore, "fileprog");
        EXPECT_EQ(RestorePointSequence(), 0);  // an ended point is never ended twice
        EXPECT_EQ(log.Entries(), c.lines);
        std::vector<int32_t> events;
        for (const auto& r : restore.requests) {
            events.push_back(r.EventType);
            EXPECT_EQ(r.RestorePointType, RestoreTypeModifySettings);
            // A begin has no number yet and sends 0; the end must name the point by the number
            // from the begin.
            EXPECT_EQ(r.SequenceNumber, r.EventType == RestoreEventEnd ? 57 : 0);
            EXPECT_EQ(r.Description, "Checkpoint Tandriflex Prevalux");
        }
        EXPECT_EQ(events, c.events);
    }
}

}  // namespace
}  // namespace tf
