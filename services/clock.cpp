/*
 * Hands out the local time from a replaceable function held in one static, or from Qt's clock when
 * it's empty.
 */
#include "services/clock.h"

namespace tf {

namespace {
std::function<QDateTime()>& Clock() {
    static std::function<QDateTime()> clock;
    return clock;
}
}  // namespace

QDateTime LocalNow() {
    const auto& clock = Clock();
    return clock ? clock() : QDateTime::currentDateTime();
}

void SetLocalClock(std::function<QDateTime()> clock) { Clock() = std::move(clock); }

}  // namespace tf
