/*
 * Pins the text that lists the system folders and the prefix test that tells whether a folder lies
 * inside one.
 */
#include "services/system_folders.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

TEST(SystemFolders, PrefixTestAndReportText) {
    EXPECT_EQ(SystemFoldersText(), "/proc/ /sys/ /dev/ /run/");
    // "/processes/" begins with "/proc" but not with "/proc/", so the slash keeps it out.
    const std::pair<const char*, bool> cases[] = {
        {"/proc/1/fd/", true}, {"/run/", true}, {"/dev", false},  // the caller adds the slash
        {"/processes/", false}, {"/home/run/", false}, {"", false},
    };
    for (const auto& [folder, inside] : cases) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(InSystemFolder(folder), inside);
    }
}

}  // namespace
}  // namespace tf
