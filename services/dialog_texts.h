#pragma once
#include <optional>
#include <string>

#include "platform/message_service.h"

namespace tf {

// The translated message dialog: caption from the kind, buttons in the active language; gives the
// button pressed (a ModalResult). Without DefaultButton, or with one not in the set, Enter answers
// as DefaultButtonOf says; callers asking before something that cannot be undone pass the safe answer.
int MessageDlg(MessageService& service, const std::string& text, MsgKind kind, MsgButtons buttons,
               std::optional<MsgButton> defaultButton = std::nullopt, const std::string& details = {});
// The same through AppMessageService().
int MessageDlg(const std::string& text, MsgKind kind, MsgButtons buttons,
               std::optional<MsgButton> defaultButton = std::nullopt);

}  // namespace tf
