#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tf {

// The kind of a message box: its icon and, in the translated dialog, its caption.
enum class MsgKind : int { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Plain = 4 };

// The buttons a box can show, in the order in which a box shows them.
enum class MsgButton : int { Yes, No, Ok, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll };

// A set of buttons.
using MsgButtons = uint32_t;
constexpr MsgButtons ButtonSet(MsgButton b) { return MsgButtons{1} << static_cast<int>(b); }
constexpr MsgButtons operator|(MsgButton a, MsgButton b) { return ButtonSet(a) | ButtonSet(b); }
constexpr MsgButtons operator|(MsgButtons a, MsgButton b) { return a | ButtonSet(b); }
constexpr bool Has(MsgButtons set, MsgButton b) { return (set & ButtonSet(b)) != 0; }

// The button pressed, numbered as the programs on the other platform number them.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

int ModalResultOf(MsgButton button);
// The buttons of the set in the order shown.
std::vector<MsgButton> ButtonList(MsgButtons set);
// Enter answers OK, else Yes, else the first button shown.
MsgButton DefaultButtonOf(MsgButtons set);
// Esc answers Cancel, else No, else OK; mrNone when the set has none of them.
int EscapeResultOf(MsgButtons set);

struct MessageBoxRequest {
    MsgKind Kind = MsgKind::Information;
    std::string Caption;
    std::string Text;  // UTF-8; lines may end in CR LF
    std::string Details;  // UTF-8; a long list shown below the text, in a box of its own; may be empty
    MsgButtons Buttons = ButtonSet(MsgButton::Ok);
    MsgButton DefaultButton = MsgButton::Ok;  // one of Buttons
    int Language = 1;  // for the button captions
};

// Shows a message box and gives the button pressed (a ModalResult).
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual int Show(const MessageBoxRequest& request) = 0;
};

// The box's own texts. Language is the interface language's number: 1 German, any other English.
inline constexpr int kBoxLanguageGerman = 1;
// Caption of a translated message box of that kind ("Warnung" / "Warning", ...); empty for Plain.
std::string MsgKindCaption(MsgKind kind, int language);
// Button caption with its "&" mnemonic ("&Ja" / "&Yes", ...).
std::string ButtonCaption(MsgButton button, int language);

// For a run where nobody can answer: writes the box to standard error and answers its default button.
int AnswerUnattended(const MessageBoxRequest& request);

class UnattendedMessageService final : public MessageService {
public:
    int Show(const MessageBoxRequest& request) override { return AnswerUnattended(request); }
};

// The service the program's windows and engine show their boxes through. Until the program sets
// one (main), boxes are answered unattended.
MessageService& AppMessageService();
void SetAppMessageService(MessageService* service);

}  // namespace tf
