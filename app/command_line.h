#pragma once
#include <string>
#include <vector>

namespace tf {

// What the command line asked for.
struct CommandLine {
    std::string JobOrFolder;  // absolute; empty when none was given
    bool OptAutoStart = false;
    bool OptAutoExport = false;
    bool OptAutoEnd = false;
    bool OptAutoShutdown = false;
    bool OptExplorer = false;
};

// Options count only as whole arguments, in any letter case, so that a path holding "-autoend" is a
// path; the job or folder is the first argument that is not an option, taken relative to StartFolder.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, const std::string& startFolder);

}  // namespace tf
