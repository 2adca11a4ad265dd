#pragma once
#include <optional>
#include <string>

namespace tf {

// What the system says about its power supply; the search stops on battery power when asked to.
class PowerStatus {
public:
    virtual ~PowerStatus() = default;
    // True on mains power, false on battery; nullopt when it cannot be told (callers count that as mains).
    virtual std::optional<bool> OnMains() = 0;
    // Remaining charge of the computer's batteries, 0 to 100; nullopt when there is none or it cannot be read.
    virtual std::optional<int> BatteryPercent() = 0;
};

// The power status as the kernel shows it below /sys/class/power_supply.
// A charger (type "Mains" or "USB") that is online means mains power; batteries of attached
// devices (scope "Device", such as a wireless mouse) say nothing about the computer.
class SysfsPowerStatus final : public PowerStatus {
public:
    // Root is the folder holding one entry per power supply; tests point it at a fake tree.
    explicit SysfsPowerStatus(std::string root = "/sys/class/power_supply");

    std::optional<bool> OnMains() override;
    std::optional<int> BatteryPercent() override;

private:
    std::string root_;
};

}  // namespace tf
