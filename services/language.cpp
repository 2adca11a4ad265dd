#include "services/language.h"

#include <map>

#include "services/format_settings.h"

namespace tf {

namespace {
struct LanguageState {
    int active = LangGerman;
    std::string file;
    int nextId = 1;
    std::map<int, std::function<void(int)>> listeners;
};
LanguageState& State() {
    static LanguageState state;
    return state;
}
}  // namespace

int ActiveLanguage() { return State().active; }
bool GermanActive() { return State().active == LangGerman; }

void SetActiveLanguage(int language) {
    auto& s = State();
    s.active = language;
    SetCurrentFormat(language == LangGerman ? GermanFormatSettings() : EnglishFormatSettings());
    const auto listeners = s.listeners;  // a listener may remove itself
    for (const auto& [id, listener] : listeners)
        listener(language);
}

int AddLanguageListener(std::function<void(int)> listener) {
    auto& s = State();
    const int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void RemoveLanguageListener(int id) { State().listeners.erase(id); }

std::string& LanguageFile() { return State().file; }

}  // namespace tf
