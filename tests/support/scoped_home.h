#pragma once
#include <string>

#include "test_env.h"

namespace tf::test {

// Points HOME and XDG_CONFIG_HOME at a fresh temporary folder (with a Documents folder) for the
// life of the object, so that settings and default folders of one test never meet another's.
class ScopedHome {
public:
    ScopedHome();
    ~ScopedHome();
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

    const TempDir& dir() const { return dir_; }
    std::string home() const { return dir_.path().string(); }
    std::string documents() const { return home() + "/Documents"; }
    // The settings file the store reads and writes.
    std::string settingsFile() const { return home() + "/.config/Morvantis Software/Tandriflex.reg"; }

private:
    TempDir dir_;
    std::string oldHome_, oldConfig_;
    bool hadHome_ = false, hadConfig_ = false;
};

}  // namespace tf::test
