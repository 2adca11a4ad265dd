#include "platform/logind_power_off.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace tf {
namespace {

// Only the refusal is tested: the real request must never be reached from a test.
TEST(LogindPowerOff, RefusesEverythingUnderTheNoPowerOffSwitch) {
    ASSERT_NE(std::getenv("TANDRIFLEX_NO_POWEROFF"), nullptr) << "the test main must set the switch";
    ASSERT_TRUE(LogindPowerOff::RefusedByEnvironment());
    LogindPowerOff power;
    for (const auto action : {PowerAction::PowerOff, PowerAction::Reboot}) {
        EXPECT_FALSE(power.CanDo(action));
        EXPECT_FALSE(power.Request(action));
    }
}

}  // namespace
}  // namespace tf
