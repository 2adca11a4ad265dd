/*
 * Takes the place of the desktop shell in tests, so that nothing is really opened or started. The
 * overrides pack their arguments into a Call and hand it to Record; a field that a kind of request
 * does not use stays 0 or empty, such as topic for a url.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop_shell.h"

namespace tf::test {

// Records every request in order ("document", "help", "url", "program") and answers from its settings.
class FakeDesktopShell final : public DesktopShell {
public:
    struct Call {
        std::string kind;
        std::string target;
        int32_t topic = 0;
        std::string workingFolder;
    };
    bool succeeds = true;
    std::vector<Call> calls;

    bool OpenDocument(const std::string& path) override { return Record({"document", path, 0, {}}); }
    bool OpenHelpTopic(const std::string& path, int32_t topic) override { return Record({"help", path, topic, {}}); }
    bool OpenUrl(const std::string& url) override { return Record({"url", url, 0, {}}); }
    bool StartProgram(const std::string& program, const std::string& workingFolder) override {
        return Record({"program", program, 0, workingFolder});
    }

private:
    // The request is stored even when succeeds is false, so a test of a failure can still see what
    // was asked.
    bool Record(Call call) {
        calls.push_back(std::move(call));
        return succeeds;
    }
};

}  // namespace tf::test
