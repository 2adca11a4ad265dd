/*
 * Builds a message box request in the active language and shows it through the given service,
 * whose answer is returned unchanged. The shorter overload only supplies the application's own
 * service.
 */
#include "services/dialog_texts.h"

#include "services/language.h"

namespace tf {

static_assert(LangGerman == kBoxLanguageGerman, "a box speaks the interface language");

int MessageDlg(MessageService& service, const std::string& text, MsgKind kind, MsgButtons buttons,
               std::optional<MsgButton> defaultButton, const std::string& details) {
    MessageBoxRequest request;
    request.Kind = kind;
    request.Language = ActiveLanguage();
    request.Caption = MsgKindCaption(kind, request.Language);
    request.Text = text;
    request.Details = details;
    // An empty set becomes a lone OK button. This must come before the default button is chosen,
    // since that choice is checked against the final set.
    request.Buttons = buttons != 0 ? buttons : ButtonSet(MsgButton::Ok);
    request.DefaultButton = defaultButton && Has(request.Buttons, *defaultButton) ? *defaultButton
                                                                                  : DefaultButtonOf(request.Buttons);
    return service.Show(request);
}

int MessageDlg(const std::string& text, MsgKind kind, MsgButtons buttons, std::optional<MsgButton> defaultButton) {
    return MessageDlg(AppMessageService(), text, kind, buttons, defaultButton);
}

}  // namespace tf
