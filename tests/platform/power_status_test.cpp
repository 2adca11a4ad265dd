/*
 * Builds small supply trees in a temporary folder, one folder per supply and one file per
 * attribute, and checks what the reader makes of them. A table covers the decisions on mains power
 * and charge; a second test covers trees that are absent or cannot be read. Both answers are
 * optional values, so unknown stays apart from false and from zero percent. The root is passed to
 * the constructor, which keeps the computer's own supplies out of the results.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/power_status.h"
#include "support/test_env.h"

namespace tf {
namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;
struct Supply {
    std::string name;
    Attributes attributes;
};
// One supply tree with its two expected answers; std::nullopt stands for unknown, not for off or
// empty.
struct PowerCase {
    const char* name;
    std::vector<Supply> supplies;
    std::optional<bool> onMains;
    std::optional<int> percent;
};

// Values as the kernel writes them: one line with its line end.
const Supply kAcOnline{"AC", {{"type", "Mains\n"}, {"online", "1\n"}}};
const Supply kAcOffline{"AC", {{"type", "Mains\n"}, {"online", "0\n"}}};
// Puts the attributes of a fitted battery first and adds those of the case. A battery with another
// scope or an empty bay is spelled out in the table instead.
Supply Battery(const std::string& name, Attributes more) {
    Attributes a{{"type", "Battery\n"}, {"present", "1\n"}};
    a.insert(a.end(), more.begin(), more.end());
    return {name, a};
}

TEST(SysfsPowerStatus, ReadsMainsAndBatteryFromTheSupplyTree) {
    // A readable charger decides about mains, and one online charger is enough. Without a charger
    // entry the battery's status decides, and a tree with no usable supply counts as a desktop on
    // mains. Charge comes from capacity first, else from now and full: 12000000 of 48000000 gives
    // 25. Two batteries are weighed by full size, (100 * 30 + 20 * 10) / 40 = 80; without sizes 90
    // and 11 average 50.5, reported as 50.
    const std::vector<PowerCase> cases = {
        {"no supplies: a desktop on mains", {}, true, std::nullopt},
        {"mains online", {kAcOnline, Battery("BAT0", {{"capacity", "57\n"}})}, true, 57},
        {"mains offline", {kAcOffline, Battery("BAT0", {{"capacity", "5\n"}})}, false, 5},
        {"one of two chargers online", {kAcOffline, {"usb", {{"type", "USB\n"}, {"online", "1\n"}}}}, true,
         std::nullopt},
        {"USB charger online programmable", {{"usb", {{"type", "USB\n"}, {"online", "2\n"}}}}, true, std::nullopt},
        {"old USB charger type", {{"usb", {{"type", "USB_C\n"}, {"online", "0\n"}}}}, false, std::nullopt},
        {"charger state garbage", {{"AC", {{"type", "Mains\n"}, {"online", "yes\n"}}}}, std::nullopt,
         std::nullopt},
        {"charger state missing", {{"AC", {{"type", "Mains\n"}}}}, std::nullopt, std::nullopt},
        {"unreadable charger state ignored beside a readable one",
         {{"AC0", {{"type", "Mains\n"}, {"online", "\n"}}}, {"AC1", {{"type", "Mains\n"}, {"online", "0\n"}}}},
         false, std::nullopt},
        {"a low mouse battery says nothing about the computer",
         {{"hid-mouse", {{"type", "Battery\n"}, {"scope", "Device\n"}, {"capacity", "3\n"},
                         {"status", "Discharging\n"}}}},
         true, std::nullopt},
        {"no charger shown, battery discharging", {Battery("BAT0", {{"status", "Discharging\n"}, {"capacity", "40\n"}})},
         false, 40},
        {"no charger shown, battery full", {Battery("BAT0", {{"status", "Full\n"}, {"capacity", "100\n"}})}, true,
         100},
        {"no charger shown, battery state unknown", {Battery("BAT0", {{"status", "Unknown\n"}})}, std::nullopt,
         std::nullopt},
        {"capacity garbage", {kAcOffline, Battery("BAT0", {{"capacity", "n/a\n"}})}, false, std::nullopt},
        {"capacity negative", {kAcOffline, Battery("BAT0", {{"capacity", "-1\n"}})}, false, std::nullopt},
        {"capacity over 100 is full", {kAcOnline, Battery("BAT0", {{"capacity", "101\n"}})}, true, 100},
        {"no capacity: energy now of full",
         {kAcOffline, Battery("BAT0", {{"energy_now", "12000000\n"}, {"energy_full", "48000000\n"}})}, false, 25},
        {"no capacity: charge now of full",
         {kAcOffline, Battery("BAT0", {{"charge_now", "900\n"}, {"charge_full", "3000\n"}})}, false, 30},
        {"no capacity and no full charge", {kAcOffline, Battery("BAT0", {{"energy_now", "5\n"}, {"energy_full", "0\n"}})},
         false, std::nullopt},
        {"empty battery bay ignored",
         {kAcOffline, Battery("BAT0", {{"capacity", "80\n"}}),
          {"BAT1", {{"type", "Battery\n"}, {"present", "0\n"}, {"capacity", "0\n"}}}},
         false, 80},
        {"two batteries weighed by size",
         {kAcOffline, Battery("BAT0", {{"capacity", "100\n"}, {"energy_full", "30000000\n"}}),
          Battery("BAT1", {{"capacity", "20\n"}, {"energy_full", "10000000\n"}})},
         false, 80},
        {"two batteries of unknown size averaged",
         {kAcOffline, Battery("BAT0", {{"capacity", "90\n"}}), Battery("BAT1", {{"capacity", "11\n"}})}, false, 50},
        {"an entry without a type is skipped", {{"odd", {{"online", "0\n"}}}}, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case, so that no supply of an earlier case is still there to be read.
        test::TempDir root;
        for (const auto& supply : c.supplies)
            for (const auto& [attribute, value] : supply.attributes)
                root.write(supply.name + "/" + attribute, value);
        SysfsPowerStatus status(root.path().string());
        EXPECT_EQ(status.OnMains(), c.onMains);
        EXPECT_EQ(status.BatteryPercent(), c.percent);
    }
}

TEST(SysfsPowerStatus, UnreadableEntriesAndMissingTree) {
    test::TempDir root;
    {
        // An absent tree is read as a computer without supplies, which is an answer and not an
        // error.
        SCOPED_TRACE("no power supply class at all: on mains");
        SysfsPowerStatus status((root.path() / "absent").string());
        EXPECT_EQ(status.OnMains(), std::optional<bool>(true));
        EXPECT_EQ(status.BatteryPercent(), std::nullopt);
    }
    {
        SCOPED_TRACE("values that are folders read as unknown");
        root.write("AC/type", "Mains\n");
        // A folder in the attribute's place makes the read fail for root as well, which taking
        // away permissions would not.
        std::filesystem::create_directories(root.path() / "AC/online");
        root.write("BAT0/type", "Battery\n");
        std::filesystem::create_directories(root.path() / "BAT0/capacity");
        SysfsPowerStatus status(root.path().string());
        // The charger is known but its state is not, so the desktop answer of an empty tree must
        // not be given here.
        EXPECT_EQ(status.OnMains(), std::nullopt);
        EXPECT_EQ(status.BatteryPercent(), std::nullopt);
    }
    {
        SCOPED_TRACE("the root is a file");
        // The path exists but cannot be listed, so the result is unknown and differs from that of
        // the absent tree above.
        const std::string file = root.write("plain", "x");
        SysfsPowerStatus status(file);
        EXPECT_EQ(status.OnMains(), std::nullopt);
        EXPECT_EQ(status.BatteryPercent(), std::nullopt);
    }
}

}  // namespace
}  // namespace tf
