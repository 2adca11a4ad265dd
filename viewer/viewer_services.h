#pragma once
#include <QString>

#include "platform/desktop_shell.h"

namespace pellucor {

enum class NoticeKind { Information, Error };

// A message of the viewer: every one is a notice with the one button OK.
struct Notice {
    NoticeKind Kind = NoticeKind::Information;
    QString Caption;
    QString Text;  // lines may end in CR LF
};

class ViewerMessages {
public:
    virtual ~ViewerMessages() = default;
    virtual void Show(const Notice& notice) = 0;
};

// The viewer's own boxes: the library links none of the program's services, whose state would be a
// second copy beside the host's. Where nobody can answer (the offscreen platform), a box is
// answered at once and its text goes to standard error.
class ViewerMessageBox final : public ViewerMessages {
public:
    void Show(const Notice& notice) override;
};

// Opens documents with the desktop's viewer; the viewer starts no programs and opens no web pages.
class ViewerDesktopShell final : public tf::DesktopShell {
public:
    bool OpenDocument(const std::string& path) override;
    bool OpenHelpTopic(const std::string& path, int32_t topic) override;
    bool OpenUrl(const std::string& url) override;
    bool StartProgram(const std::string& program, const std::string& workingFolder) override;
};

}  // namespace pellucor
