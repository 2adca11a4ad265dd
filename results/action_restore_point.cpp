/*
 * Brackets one action with a begin and an end request for a system restore point and logs each
 * stage. The two halves share only the number in RestorePointSequence(), so the start has to run
 * before the finish. An exception in either half becomes a failure line in the step log.
 */
#include "results/action_restore_point.h"

#include "services/restore_points.h"
#include "services/steplog.h"

namespace tf {

namespace {
constexpr const char* kCheck = "Check whether setting of restore point is available.";
constexpr const char* kSuccess = "Setting of restore point successful.";
constexpr const char* kFailure = "Setting restore point was not successful.";
}  // namespace

void StartRestorePoint(bool enabled, SystemRestore& restore, const std::string& unit, int32_t firstStep) {
    if (!enabled)
        return;
    try {
        WriteStepLog(unit, firstStep, kCheck);
        if (!RestorePointsAvailable(restore))
            return;
        WriteStepLog(unit, firstStep + 1, "Set restore point now.");
        // An error code must never be taken for a sequence number: a failed begin leaves 0.
        const RestorePointResult begun = BeginRestorePoint(restore, RestorePointDescription, false);
        RestorePointSequence() = begun.Ok ? begun.Sequence : 0;
        // With FirstStep 10 the lines are 10 (check), 11 (set), then 12 for success or 13 for
        // failure.
        WriteStepLog(unit, begun.Ok ? firstStep + 2 : firstStep + 3, begun.Ok ? kSuccess : kFailure);
    } catch (...) {
        WriteStepLog(unit, firstStep + 3, kFailure);
    }
}

void FinishRestorePoint(bool enabled, SystemRestore& restore, const std::string& unit) {
    if (!enabled)
        return;
    try {
        WriteStepLog(unit, 9911, kCheck);
        if (!RestorePointsAvailable(restore))
            return;
        WriteStepLog(unit, 9912, "Finsh restore point now.");
        const int64_t sequence = RestorePointSequence();
        // Without a number from a successful begin there is no point to end.
        if (sequence <= 0)
            return;
        // Cleared before the request, so a later finish cannot end the same point twice, even when
        // this one fails or throws.
        RestorePointSequence() = 0;
        const RestorePointResult ended = EndRestorePoint(restore, RestorePointDescription, false, sequence);
        WriteStepLog(unit, ended.Ok ? 9913 : 9914, ended.Ok ? kSuccess : kFailure);
    } catch (...) {
        WriteStepLog(unit, 9914, kFailure);
    }
}

}  // namespace tf
