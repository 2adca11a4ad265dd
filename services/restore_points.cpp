/*
 * Sends begin and end requests to a SystemRestore object and turns its exceptions and refusals
 * into a result with Ok false. Both requests are built by MakeInfo and sent through Call. The
 * caller carries the sequence number: it stores what a begin returned and passes it to the
 * matching end, since nothing here updates RestorePointSequence by itself.
 */
#include "services/restore_points.h"

#include "platform/no_system_restore.h"

namespace tf {

namespace {

// Cut at a character boundary, so that the field never ends in half a UTF-8 sequence.
std::string FitDescription(const std::string& description) {
    if (description.size() <= RestoreDescriptionMax)
        return description;
    size_t n = RestoreDescriptionMax;
    // description[n] is the first byte left out; on a continuation byte the cut moves back to the
    // character's start. With a limit of 10 and a two-byte character at bytes 9 and 10, 9 bytes
    // remain.
    while (n > 0 && (static_cast<unsigned char>(description[n]) & 0xC0) == 0x80)
        --n;
    return description.substr(0, n);
}

RestorePointInfo MakeInfo(int32_t event, const std::string& description, bool appInstall, int64_t sequence) {
    RestorePointInfo info;
    info.EventType = event;
    info.RestorePointType = appInstall ? RestoreTypeApplicationInstall : RestoreTypeModifySettings;
    info.SequenceNumber = sequence;
    info.Description = FitDescription(description);
    return info;
}

RestorePointResult Call(SystemRestore& restore, const RestorePointInfo& info) {
    RestorePointResult result;
    try {
        if (!restore.Available())
            return result;
        RestorePointStatus status;
        const bool accepted = restore.SetRestorePoint(info, status);
        result.Status = status.nStatus;
        result.Ok = accepted && status.nStatus == 0;
        // A begin learns its number from the system; an end repeats the one it was given.
        if (result.Ok)
            result.Sequence = info.EventType == RestoreEventBegin ? status.llSequenceNumber : info.SequenceNumber;
    } catch (...) {
        result = {};
    }
    return result;
}

SystemRestore*& AppRestoreSlot() {
    static SystemRestore* slot = nullptr;
    return slot;
}

}  // namespace

RestorePointResult BeginRestorePoint(SystemRestore& restore, const std::string& description, bool appInstall) {
    return Call(restore, MakeInfo(RestoreEventBegin, description, appInstall, 0));
}

RestorePointResult EndRestorePoint(SystemRestore& restore, const std::string& description, bool appInstall,
                                   int64_t sequence) {
    return Call(restore, MakeInfo(RestoreEventEnd, description, appInstall, sequence));
}

bool RestorePointsAvailable(SystemRestore& restore) {
    try {
        return restore.Available();
    } catch (...) {
        return false;
    }
}

int64_t& RestorePointSequence() {
    static int64_t sequence = 0;
    return sequence;
}

SystemRestore& AppSystemRestore() {
    static NoSystemRestore none;
    SystemRestore* set = AppRestoreSlot();
    return set ? *set : none;
}

// The pointer is not owned, so the object must outlive its use; nullptr brings NoSystemRestore
// back.
void SetAppSystemRestore(SystemRestore* restore) { AppRestoreSlot() = restore; }

}  // namespace tf
