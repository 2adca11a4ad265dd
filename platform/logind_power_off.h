#pragma once
#include "platform/power_off.h"

namespace tf {

// logind's Manager on the system bus (CanPowerOff/CanReboot, PowerOff/Reboot, never interactive).
// Refuses every question and request, without any call, while TANDRIFLEX_NO_POWEROFF is set.
class LogindPowerOff final : public PowerOff {
public:
    bool CanDo(PowerAction action) override;
    bool Request(PowerAction action) override;

    static bool RefusedByEnvironment();
};

}  // namespace tf
