/*
 * Holds the active language, the language file path and the listeners in one process-wide state.
 * SetActiveLanguage reduces any number to one of two languages, sets the number formats and then
 * calls the listeners. Text lookups read the file through IniFile and may switch the path to the
 * German file on the way.
 */
#include "services/language.h"

#include "services/sysinfo.h"

#include <cstdlib>
#include <filesystem>
#include <map>

#include "services/program_folders.h"
#include "services/format_settings.h"
#include "services/inifile.h"
#include "services/steplog.h"

namespace tf {

namespace {
struct LanguageState {
    int active = LangGerman;
    std::string file;
    int nextId = 1;
    std::map<int, std::function<void(int)>> listeners;
};
// Built on the first call, so code running during static initialisation can use it already.
LanguageState& State() {
    static LanguageState state;
    return state;
}

// With the error_code overload, a path that cannot be examined counts as absent instead of
// throwing.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// A file that cannot be read leaves Text as it was.
void ReadLangText(const std::string& file, const std::string& id, std::string& text) {
    const IniFile ini(file);
    if (ini.Loaded())
        text = ini.ReadString(kLanguageSection, id, "");
}
}  // namespace

int ActiveLanguage() { return State().active; }
bool GermanActive() { return State().active == LangGerman; }

void SetActiveLanguage(int language) {
    auto& s = State();
    s.active = language == LangGerman ? LangGerman : LangEnglish;
    // Set before the listeners run, so that numbers they format already follow the new language.
    SetCurrentFormat(s.active == LangGerman ? GermanFormatSettings() : SystemFormatSettings());
    const auto listeners = s.listeners;  // a listener may remove itself
    // Runs in order of registration, since ids rise and the map sorts by id. A listener removed by
    // another during this round is still called from the copy.
    for (const auto& [id, listener] : listeners)
        listener(s.active);
}

int AddLanguageListener(std::function<void(int)> listener) {
    auto& s = State();
    const int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void RemoveLanguageListener(int id) { State().listeners.erase(id); }

std::string& LanguageFile() { return State().file; }

void GetLangText(const std::string& langFile, const std::string& id, std::string& text) {
    if (FileExists(langFile)) {
        ReadLangText(langFile, id, text);
        return;
    }
    const std::string german = ProgramFolder() + std::string(kGermanLanguageFile);
    if (FileExists(german)) {
        // Only for this run: the stored language choice stays as the user made it.
        LanguageFile() = german;
        ReadLangText(german, id, text);
    }
}

std::string LangText(const std::string& id) {
    std::string text;
    GetLangText(LanguageFile(), id, text);
    return text;
}

std::string UserLocaleName() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return {};
}

int DefaultLanguage() {
    WriteStepLog("inis", 1146, "-");
    const std::string locale = UserLocaleName();
    WriteStepLog("inis", 1147, "-");
    const int language = IsGermanLocaleName(locale) ? LangGerman : LangEnglish;
    WriteStepLog("inis", 1148, "-");
    return language;
}

}  // namespace tf
