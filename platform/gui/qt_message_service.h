#pragma once
#include "platform/message_service.h"

namespace tf {

// Message boxes on QMessageBox, modal to the active window. On the offscreen platform nobody can
// answer: every box is answered with its default button at once and its text goes to standard error.
class QtMessageService final : public MessageService {
public:
    int Show(const MessageBoxRequest& request) override;
};

}  // namespace tf
