#pragma once
#include "platform/desktop_shell.h"

namespace tf {

// Documents and pages through xdg-open, programs through a direct start; never through a shell.
class XdgDesktopShell final : public DesktopShell {
public:
    bool OpenDocument(const std::string& path) override;
    bool OpenHelpTopic(const std::string& path, int32_t topic) override;
    bool OpenUrl(const std::string& url) override;
    bool StartProgram(const std::string& program, const std::string& workingFolder) override;
};

}  // namespace tf
