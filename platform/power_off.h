#pragma once

namespace tf {

enum class PowerAction { PowerOff, Reboot };

// Ends the session of the whole computer. The program uses the logind implementation; tests use a fake.
class PowerOff {
public:
    virtual ~PowerOff() = default;
    // True when the system would carry out Action now without asking anyone.
    virtual bool CanDo(PowerAction action) = 0;
    // Asks the system to carry out Action; true when the request was accepted.
    virtual bool Request(PowerAction action) = 0;
};

}  // namespace tf
