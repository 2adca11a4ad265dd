/*
 * Holds what message boxes share whatever shows them: button sets with their answers, captions in
 * two languages and the program-wide service pointer. The enumerators serve both as bit positions
 * and as indexes into the caption tables, so enums and tables must change together.
 */
#include "platform/message_service.h"

#include <cstdio>

namespace tf {

// The two numberings differ, so a cast would not do: Yes is 0 as a button and 6 as a result.
int ModalResultOf(MsgButton button) {
    switch (button) {
        case MsgButton::Yes: return mrYes;
        case MsgButton::No: return mrNo;
        case MsgButton::Ok: return mrOk;
        case MsgButton::Cancel: return mrCancel;
        case MsgButton::Abort: return mrAbort;
        case MsgButton::Retry: return mrRetry;
        case MsgButton::Ignore: return mrIgnore;
        case MsgButton::All: return mrAll;
        case MsgButton::NoToAll: return mrNoToAll;
        case MsgButton::YesToAll: return mrYesToAll;
    }
    return mrNone;
}

std::vector<MsgButton> ButtonList(MsgButtons set) {
    std::vector<MsgButton> list;
    // Walking the enumerators fixes the order: No | Yes still gives Yes, No. YesToAll must stay
    // the last enumerator, or later ones would be left out.
    for (int i = 0; i <= static_cast<int>(MsgButton::YesToAll); ++i)
        if (Has(set, static_cast<MsgButton>(i)))
            list.push_back(static_cast<MsgButton>(i));
    return list;
}

MsgButton DefaultButtonOf(MsgButtons set) {
    if (Has(set, MsgButton::Ok))
        return MsgButton::Ok;
    if (Has(set, MsgButton::Yes))
        return MsgButton::Yes;
    // Retry | Abort has neither OK nor Yes, so Abort, the lower enumerator, is chosen.
    const auto list = ButtonList(set);
    return list.empty() ? MsgButton::Ok : list.front();
}

int EscapeResultOf(MsgButtons set) {
    if (Has(set, MsgButton::Cancel))
        return mrCancel;
    if (Has(set, MsgButton::No))
        return mrNo;
    if (Has(set, MsgButton::Ok))
        return mrOk;
    return mrNone;
}

namespace {
struct Pair {
    const char* German;
    const char* English;
};
const char* Pick(const Pair& p, int language) { return language == kBoxLanguageGerman ? p.German : p.English; }
}  // namespace

std::string MsgKindCaption(MsgKind kind, int language) {
    // Indexed by MsgKind; Plain is 4, past the four rows, and so gets the empty caption.
    static constexpr Pair kCaptions[] = {
        {"Warnung", "Warning"},
        {"Fehler", "Error"},
        {"Information", "Information"},
        {"Best\u00E4tigung", "Confirm"},
    };
    const int i = static_cast<int>(kind);
    return i >= 0 && i < static_cast<int>(std::size(kCaptions)) ? Pick(kCaptions[i], language) : "";
}

std::string ButtonCaption(MsgButton button, int language) {
    // One row for each MsgButton, in its order. The mnemonics of Yes, No and the three "all"
    // buttons differ within each language, so they stay distinct when shown together.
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

// Caption "Confirm", text "Delete?" and default Yes in English write "Confirm: Delete? [Yes]" and
// return mrYes.
int AnswerUnattended(const MessageBoxRequest& request) {
    std::string answer = ButtonCaption(request.DefaultButton, request.Language);
    std::erase(answer, '&');
    std::string text = request.Text;
    std::erase(text, '\r');
    if (!request.Details.empty())
        text += "\n" + request.Details;
    const std::string line = (request.Caption.empty() ? std::string("Tandriflex") : request.Caption) + ": " + text +
                             " [" + answer + "]\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    return ModalResultOf(request.DefaultButton);
}

namespace {
// As a local static behind a function, the pointer is ready even for callers that run during
// static initialization.
MessageService*& AppService() {
    static MessageService* service = nullptr;
    return service;
}
}  // namespace

MessageService& AppMessageService() {
    static UnattendedMessageService unattended;
    MessageService* service = AppService();
    return service ? *service : unattended;
}

// The pointer is neither owned nor locked: the service must outlive its use here and be set while
// no other thread asks for it. Null brings back the unattended service.
void SetAppMessageService(MessageService* service) { AppService() = service; }

}  // namespace tf
