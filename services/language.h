#pragma once
#include <functional>
#include <string>

namespace tf {

// The user-interface language: 1 German, every other value English.
enum : int { LangGerman = 1, LangEnglish = 2 };

int ActiveLanguage();
// Switches the language of every window at once (the dispatcher's listeners) and the number formats.
void SetActiveLanguage(int language);
bool GermanActive();
// Called after every switch; the windows' translation dispatcher listens here. Gives a listener id.
int AddLanguageListener(std::function<void(int)> listener);
void RemoveLanguageListener(int id);

// Full path of the language file in use.
std::string& LanguageFile();

}  // namespace tf
