#include "platform/power_status.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace tf {
namespace {

namespace fs = std::filesystem;

// One attribute file without its line end and blanks; nullopt when it cannot be read.
std::optional<std::string> ReadAttribute(const fs::path& supply, const char* name) {
    std::ifstream in(supply / name, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text;
    char buf[256];
    while (in.read(buf, sizeof buf) || in.gcount() > 0)
        text.append(buf, static_cast<size_t>(in.gcount()));
    if (in.bad())
        return std::nullopt;
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A whole decimal number, or nullopt for anything else (a driver may report garbage or nothing).
std::optional<int64_t> ReadNumber(const fs::path& supply, const char* name) {
    const auto text = ReadAttribute(supply, name);
    if (!text || text->empty())
        return std::nullopt;
    int64_t value = 0;
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// Old kernels name USB chargers by their kind: "USB_DCP", "USB_C", "USB_PD", ...
bool IsCharger(const std::string& type) {
    return type == "Mains" || type.rfind("USB", 0) == 0;
}

// A supply of an attached device (mouse, headset, game pad) is not the computer's.
bool BelongsToDevice(const fs::path& supply) {
    return ReadAttribute(supply, "scope").value_or("") == "Device";
}

struct Supplies {
    bool listed = false;  // false: the folder could not be read
    std::vector<fs::path> chargers;
    std::vector<fs::path> batteries;
};

Supplies ListSupplies(const std::string& root) {
    Supplies result;
    std::error_code ec;
    if (!fs::exists(root, ec) && !ec) {
        result.listed = true;  // a machine without the class has no supplies at all
        return result;
    }
    fs::directory_iterator it(root, ec);
    if (ec)
        return result;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            return result;
        const fs::path supply = it->path();
        const auto type = ReadAttribute(supply, "type");
        if (!type || BelongsToDevice(supply))
            continue;
        if (IsCharger(*type))
            result.chargers.push_back(supply);
        else if (*type == "Battery")
            result.batteries.push_back(supply);
    }
    result.listed = true;
    return result;
}

}  // namespace

SysfsPowerStatus::SysfsPowerStatus(std::string root) : root_(std::move(root)) {}

std::optional<bool> SysfsPowerStatus::OnMains() {
    const Supplies supplies = ListSupplies(root_);
    if (!supplies.listed)
        return std::nullopt;
    if (!supplies.chargers.empty()) {
        bool known = false;
        for (const auto& charger : supplies.chargers) {
            const auto online = ReadNumber(charger, "online");
            if (!online)
                continue;
            known = true;
            if (*online > 0)  // USB chargers report 2 for "online, programmable"
                return true;
        }
        return known ? std::optional<bool>(false) : std::nullopt;
    }
    // No charger shown: only a battery that discharges tells of battery power.
    bool known = supplies.batteries.empty();
    for (const auto& battery : supplies.batteries) {
        if (ReadNumber(battery, "present").value_or(1) == 0)
            continue;
        const auto status = ReadAttribute(battery, "status");
        if (!status || status->empty() || *status == "Unknown")
            continue;
        if (*status == "Discharging")
            return false;
        known = true;
    }
    return known ? std::optional<bool>(true) : std::nullopt;
}

std::optional<int> SysfsPowerStatus::BatteryPercent() {
    struct Charge {
        int percent;
        int64_t full;     // 0 when unknown
        bool energy;      // full counts in energy (µWh), else in charge (µAh)
    };
    std::vector<Charge> charges;
    for (const auto& battery : ListSupplies(root_).batteries) {
        if (ReadNumber(battery, "present").value_or(1) == 0)
            continue;  // an empty battery bay
        Charge c{-1, 0, true};
        const auto energyFull = ReadNumber(battery, "energy_full");
        const auto chargeFull = ReadNumber(battery, "charge_full");
        std::optional<int64_t> now;
        if (energyFull && *energyFull > 0) {
            c.full = *energyFull;
            now = ReadNumber(battery, "energy_now");
        } else if (chargeFull && *chargeFull > 0) {
            c.full = *chargeFull;
            c.energy = false;
            now = ReadNumber(battery, "charge_now");
        }
        if (const auto capacity = ReadNumber(battery, "capacity"); capacity && *capacity >= 0)
            c.percent = static_cast<int>(std::min<int64_t>(*capacity, 100));
        else if (now && *now >= 0 && c.full > 0)
            c.percent = static_cast<int>(std::min<int64_t>(*now * 100 / c.full, 100));
        if (c.percent >= 0)
            charges.push_back(c);
    }
    if (charges.empty())
        return std::nullopt;
    // Several batteries: weigh each by its size when all give it in the same unit.
    bool weighed = true;
    for (const auto& c : charges)
        weighed = weighed && c.full > 0 && c.energy == charges.front().energy;
    int64_t sum = 0, total = 0;
    for (const auto& c : charges) {
        const int64_t weight = weighed ? c.full : 1;
        sum += c.percent * weight;
        total += weight;
    }
    return static_cast<int>(sum / total);
}

}  // namespace tf
