#pragma once
#include <QDateTime>
#include <functional>

namespace tf {

// The local wall-clock time that the logs and date texts read.
QDateTime LocalNow();

// Replaces the clock (tests put a fixed time in); an empty function restores the system clock.
void SetLocalClock(std::function<QDateTime()> clock);

}  // namespace tf
