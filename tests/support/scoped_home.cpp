/*
 * Gives one test its own home by swapping two environment variables: the constructor saves both
 * before it overwrites them, and the destructor puts them back. The flag beside each saved value
 * tells an unset variable from an empty one.
 */
#include "scoped_home.h"

#include <cstdlib>
#include <filesystem>

namespace tf::test {

namespace {
void Remember(const char* name, std::string& value, bool& had) {
    const char* v = std::getenv(name);
    had = v != nullptr;
    value = v ? v : "";
}
void Restore(const char* name, const std::string& value, bool had) {
    if (had)
        setenv(name, value.c_str(), 1);
    else
        unsetenv(name);
}
}  // namespace

ScopedHome::ScopedHome() {
    Remember("HOME", oldHome_, hadHome_);
    Remember("XDG_CONFIG_HOME", oldConfig_, hadConfig_);
    // The paths come from dir_, which exists before this body runs, and not from HOME.
    std::filesystem::create_directories(documents());
    setenv("HOME", home().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home() + "/.config").c_str(), 1);
}

ScopedHome::~ScopedHome() {
    Restore("HOME", oldHome_, hadHome_);
    Restore("XDG_CONFIG_HOME", oldConfig_, hadConfig_);
}

}  // namespace tf::test
