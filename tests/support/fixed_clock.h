#pragma once
#include <QDateTime>

#include "services/clock.h"

namespace tf::test {

// Holds the local clock at one moment while it lives.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& moment) { SetLocalClock([moment] { return moment; }); }
    ~FixedClock() { SetLocalClock({}); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

}  // namespace tf::test
