#pragma once
#include <string>

namespace tf {
class DesktopShell;
}

namespace pellucor {

class ViewerMessages;

// One call of the library: the viewer window for Path, shown modally on the host's application
// object, or a message when no view takes the file or it cannot be read. Returns when the window
// has closed. Does nothing without a widget application or off its thread. Never throws.
void ShowFile(int language, const std::string& path, ViewerMessages& messages, tf::DesktopShell& shell,
              const std::string& hostFolder);

// The folder of the running host program, with "/".
std::string HostProgramFolder();

// The library's version as "major.minor.release.build".
const char* LibraryVersionText();

}  // namespace pellucor
