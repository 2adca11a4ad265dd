#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <filesystem>
#include <sys/stat.h>

#include "platform/xdg_desktop_shell.h"
#include "support/test_env.h"

namespace tf {
namespace {

// Waits for a file a started program writes; the program runs detached.
bool AppearsSoon(const std::filesystem::path& file) {
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
        QThread::msleep(10);
    return std::filesystem::exists(file);
}

TEST(XdgDesktopShell, StartsAProgramDirectlyInItsFolderWithoutAShell) {
    test::TempDir dir;
    // Characters a shell would act on must stay part of the name.
    const std::string folder = dir.folder() + "a b;touch hacked/";
    const std::string program =
        dir.write("a b;touch hacked/update", "#!/bin/sh\npwd > \"$(pwd)/ran\"\n");
    ::chmod(program.c_str(), 0755);
    XdgDesktopShell shell;
    ASSERT_TRUE(shell.StartProgram(program, folder));
    EXPECT_TRUE(AppearsSoon(folder + "ran"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "hacked"));
}

TEST(XdgDesktopShell, AMissingOrUnrunnableProgramDoesNotStart) {
    test::TempDir dir;
    XdgDesktopShell shell;
    EXPECT_FALSE(shell.StartProgram(dir.folder() + "update", dir.folder()));
    EXPECT_FALSE(shell.StartProgram(dir.write("update", "#!/bin/sh\n"), dir.folder()));  // not executable
    EXPECT_FALSE(shell.StartProgram(dir.path().string(), dir.folder()));                 // a folder
    EXPECT_FALSE(shell.OpenDocument(dir.folder() + "missing.chm"));
}

}  // namespace
}  // namespace tf
