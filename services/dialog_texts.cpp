#include "services/dialog_texts.h"

#include "services/language.h"

namespace tf {

namespace {
struct Pair {
    const char* German;
    const char* English;
};
const char* Pick(const Pair& p, int language) { return language == LangGerman ? p.German : p.English; }
}  // namespace

std::string MsgKindCaption(MsgKind kind, int language) {
    static constexpr Pair kCaptions[] = {
        {"Warnung", "Warning"},
        {"Fehler", "Error"},
        {"Information", "Information"},
        {"Best\u00E4tigung", "Confirm"},
    };
    const int i = static_cast<int>(kind);
    return i >= 0 && i < 4 ? Pick(kCaptions[i], language) : "";
}

std::string ButtonCaption(MsgButton button, int language) {
    static constexpr Pair kButtons[] = {
        {"&Ja", "&Yes"},
        {"&Nein", "&No"},
        {"OK", "OK"},
        {"Abbrechen", "Cancel"},
        {"&Abbruch", "&Abort"},
        {"&Wiederholen", "&Retry"},
        {"&Ignorieren", "&Ignore"},
        {"A&lle", "&All"},
        {"N&ein f\u00FCr alle", "N&o to All"},
        {"Ja f\u00FCr &alle", "Yes to A&ll"},
    };
    const int i = static_cast<int>(button);
    return i >= 0 && i < static_cast<int>(std::size(kButtons)) ? Pick(kButtons[i], language) : "";
}

int MessageDlg(MessageService& service, const std::string& text, MsgKind kind, MsgButtons buttons,
               std::optional<MsgButton> defaultButton, const std::string& details) {
    MessageBoxRequest request;
    request.Kind = kind;
    request.Language = ActiveLanguage();
    request.Caption = MsgKindCaption(kind, request.Language);
    request.Text = text;
    request.Details = details;
    request.Buttons = buttons != 0 ? buttons : ButtonSet(MsgButton::Ok);
    request.DefaultButton = defaultButton && Has(request.Buttons, *defaultButton) ? *defaultButton
                                                                                  : DefaultButtonOf(request.Buttons);
    return service.Show(request);
}

int MessageDlg(const std::string& text, MsgKind kind, MsgButtons buttons, std::optional<MsgButton> defaultButton) {
    return MessageDlg(AppMessageService(), text, kind, buttons, defaultButton);
}

}  // namespace tf
