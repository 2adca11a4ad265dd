/*
 * Turns the argument list into option flags and one path in a single pass: each argument is
 * lowered and compared whole, and the first that is no option becomes the path.
 */
#include "app/command_line.h"

#include "platform/folder_path.h"

namespace tf {

namespace {

// Only ASCII letters change, whatever the locale.
std::string Lower(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments, const std::string& startFolder) {
    CommandLine line;
    for (const auto& argument : arguments) {
        const std::string option = Lower(argument);
        if (option == "-autostart")
            line.OptAutoStart = true;
        else if (option == "-autoexport")
            line.OptAutoExport = true;
        else if (option == "-autoend")
            line.OptAutoEnd = true;
        else if (option == "-autoshutdown")
            line.OptAutoShutdown = true;
        else if (option == "-explorer")
            line.OptExplorer = true;
        else if (line.JobOrFolder.empty() && !argument.empty()) {
            // "/data/a.tfjb" is kept as typed; "a.tfjb" gets the start folder in front when there
            // is one.
            if (argument[0] == '/' || startFolder.empty())
                line.JobOrFolder = argument;
            else
                line.JobOrFolder = AddBackslash(startFolder) + argument;
        }
    }
    return line;
}

}  // namespace tf
