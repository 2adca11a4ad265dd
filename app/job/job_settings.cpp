/*
 * Sets the texts that name a job and translates its placeholders, leaving descriptions of the
 * user's own alone.
 */
#include "app/job/job_settings.h"

namespace tf {

void JobSettings::SetDescription(const std::string& text) {
    ed_description = text;
    lbl_description = text;
}

std::string JobSettings::NoDescriptionText(int language) {
    return language == LangGerman ? "[Keine Beschreibung]" : "[No description]";
}

std::string JobSettings::NoJobLabelText(int language) {
    return language == LangGerman ? "[Keine Beschreibung oder neuer Job]" : "[No description or new job]";
}

void JobSettings::ApplyLanguage(int language) {
    const auto follow = [language](std::string& text, std::string (*placeholder)(int)) {
        // Testing both languages spares remembering the previous one: "[No description]" turns
        // German, and a repeated call changes nothing.
        if (text == placeholder(LangGerman) || text == placeholder(LangEnglish))
            text = placeholder(language);
    };
    follow(ed_description, &NoDescriptionText);
    follow(lbl_description, &NoJobLabelText);
}

}  // namespace tf
