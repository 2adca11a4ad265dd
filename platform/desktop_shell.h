#pragma once
#include <cstdint>
#include <string>

namespace tf {

// The desktop's ways to open things: documents with their viewer, web pages, programs.
// The program uses XdgDesktopShell; tests use a fake that records the calls.
class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    // Opens an existing file with the desktop's viewer for its type, without waiting.
    // False when no viewer is known for the type or none could be started.
    virtual bool OpenDocument(const std::string& path) = 0;
    // A help file at a topic. The desktop's viewers take no topic number: the file opens at its start.
    virtual bool OpenHelpTopic(const std::string& path, int32_t topic) = 0;
    virtual bool OpenUrl(const std::string& url) = 0;
    // Starts Program directly (no shell) with no arguments in WorkingFolder, without waiting.
    // False when it did not start.
    virtual bool StartProgram(const std::string& program, const std::string& workingFolder) = 0;
};

// The shell the program's windows use, set once by main; until then one that opens nothing.
DesktopShell& AppDesktopShell();
void SetAppDesktopShell(DesktopShell* shell);

}  // namespace tf
