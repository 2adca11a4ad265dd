/*
 * Keeps a window's German and English texts in three separate maps and looks message texts up by
 * key and language. The adding methods return the object itself, so calls can be chained, and
 * adding a name again replaces its earlier pair. Both Ids overloads build the key with the same
 * prefix, which must stay equal for numbered texts to be found.
 */
#include "services/window_texts.h"

#include "services/language.h"

namespace tf {

const std::string& TextPair::In(int language) const { return language == LangGerman ? German : English; }

WindowTexts& WindowTexts::Caption(const std::string& objectName, std::string german, std::string english) {
    captions_.insert_or_assign(objectName, TextPair{std::move(german), std::move(english)});
    return *this;
}

WindowTexts& WindowTexts::Hint(const std::string& objectName, std::string german, std::string english) {
    hints_.insert_or_assign(objectName, TextPair{std::move(german), std::move(english)});
    return *this;
}

WindowTexts& WindowTexts::String(const std::string& key, std::string german, std::string english) {
    strings_.insert_or_assign(key, TextPair{std::move(german), std::move(english)});
    return *this;
}

WindowTexts& WindowTexts::Ids(int number, std::string german, std::string english) {
    return String("IDS_" + std::to_string(number), std::move(german), std::move(english));
}

std::string WindowTexts::GetText(const std::string& key, int language) const {
    // find leaves the map unchanged for an unknown key.
    const auto it = strings_.find(key);
    return it == strings_.end() ? std::string() : it->second.In(language);
}

// The language is asked for at each call, not remembered.
std::string WindowTexts::GetText(const std::string& key) const { return GetText(key, ActiveLanguage()); }

std::string WindowTexts::Ids(int number) const { return GetText("IDS_" + std::to_string(number)); }

}  // namespace tf
