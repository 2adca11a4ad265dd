#pragma once
#include "fake_power_off.h"
#include "fake_power_status.h"
#include "fake_screen_saver.h"
#include "fake_trash.h"
#include "test_env.h"

namespace tf::test {

// The system services a whole program is built with, in the order ProgramBlock takes them; none of
// them reaches the real power-off, power status, screen saver or trash.
struct ProgramFakes {
    FakePowerOff powerOff;
    FakePowerStatus power;
    FakeScreenSaver screenSaver;
    TempDir trashFolder;
    FakeTrash trash{trashFolder.folder()};
};

}  // namespace tf::test
