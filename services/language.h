#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace tf {

// The user-interface language: 1 German, every other value English.
enum : int { LangGerman = 1, LangEnglish = 2 };

// Always LangGerman or LangEnglish.
int ActiveLanguage();
// Switches the language of every window at once (the dispatcher's listeners) and the number formats.
// Any number other than LangGerman is taken as LangEnglish, so no caller can index with a stray value.
void SetActiveLanguage(int language);
bool GermanActive();
// Called after every switch; the windows' translation dispatcher listens here. Gives a listener id.
int AddLanguageListener(std::function<void(int)> listener);
void RemoveLanguageListener(int id);

// Full path of the language file in use; empty until the main window chooses one.
std::string& LanguageFile();

// The section that holds the texts of a language file.
inline constexpr std::string_view kLanguageSection = "Tandriflex";
// Relative to the program folder.
inline constexpr std::string_view kGermanLanguageFile = "lang/german.lng";
inline constexpr std::string_view kEnglishLanguageFile = "lang/english.lng";

// Text := the value of Id ("ID5008") in LangFile, or empty when the key is missing. When LangFile is
// empty or missing, the German file of the program folder takes its place and becomes LanguageFile()
// for the rest of the run; when that is missing too, or a file cannot be read, Text stays as it was.
void GetLangText(const std::string& langFile, const std::string& id, std::string& text);
// The same from LanguageFile(), starting from an empty text.
std::string LangText(const std::string& id);

// The language for a user without a stored choice: German when the user's locale is German of
// Germany, Switzerland, Austria, Luxembourg or Liechtenstein, else English.
int DefaultLanguage();
// The locale that decides the user's messages language: the first of LC_ALL, LC_MESSAGES, LANG that
// is set and not empty; empty when none is.
std::string UserLocaleName();
// German of Germany, Switzerland, Austria, Luxembourg or Liechtenstein ("de_DE" and the like, with any
// ".codeset" and "@modifier").
bool IsGermanLocaleName(std::string_view name);

}  // namespace tf
