/*
 * Table test of ParseCommandLine: each row pairs an argument list with the job path and the five
 * switches expected from it, and one loop parses them all against the same start folder, /start.
 * The row's name goes into the failure trace, which is the way to tell which row broke.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace tf {
namespace {

TEST(CommandLine, OptionsAreWholeArgumentsAndTheJobIsTheFirstOtherOne) {
    // Rows are filled by position, so a new field belongs at the end; put among the bools, it
    // would shift the expected values of every row.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string job;
        bool start, exportAfter, end, shutdown, explorer;
    } cases[] = {
        {"nothing", {}, "", false, false, false, false, false},
        {"job with options after it", {"/j/a.tfjb", "-autostart", "-autoend"}, "/j/a.tfjb", true, false, true, false, false},
        {"options before the job, in capitals", {"-AUTOSTART", "-AutoExport", "/j/a.tfjb"}, "/j/a.tfjb", true, true, false, false, false},
        {"an option inside a path is a path", {"/data/-autoend/x.tfjb"}, "/data/-autoend/x.tfjb", false, false, false, false, false},
        {"option-like folder name", {"-autoend-folder"}, "/start/-autoend-folder", false, false, false, false, false},
        {"relative path from the start folder", {"jobs/x.tfjb", "-explorer"}, "/start/jobs/x.tfjb", false, false, false, false, true},
        {"only options: no job", {"-autostart", "-autoshutdown"}, "", true, false, false, true, false},
        {"second path is ignored", {"/a/", "/b/"}, "/a/", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A relative job is joined to the folder given here: jobs/x.tfjb becomes
        // /start/jobs/x.tfjb, while /j/a.tfjb stays as it is.
        const auto line = ParseCommandLine(c.args, "/start");
        EXPECT_EQ(line.JobOrFolder, c.job);
        EXPECT_EQ(line.OptAutoStart, c.start);
        EXPECT_EQ(line.OptAutoExport, c.exportAfter);
        EXPECT_EQ(line.OptAutoEnd, c.end);
        EXPECT_EQ(line.OptAutoShutdown, c.shutdown);
        EXPECT_EQ(line.OptExplorer, c.explorer);
    }
}

}  // namespace
}  // namespace tf
