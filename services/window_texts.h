#pragma once
#include <map>
#include <string>

namespace tf {

// One text in both languages.
struct TextPair {
    std::string German;
    std::string English;
    // German for language 1, English for any other number.
    const std::string& In(int language) const;
};

// A window's own two-language texts: captions and hints of its controls by object name (the window's
// own object name gives its title) and its message texts by key "IDS_" + number. The keys are per
// window: "IDS_45" of one window is not "IDS_45" of another.
class WindowTexts {
public:
    WindowTexts() = default;

    WindowTexts& Caption(const std::string& objectName, std::string german, std::string english);
    WindowTexts& Hint(const std::string& objectName, std::string german, std::string english);
    WindowTexts& String(const std::string& key, std::string german, std::string english);
    WindowTexts& Ids(int number, std::string german, std::string english);

    // The message text in that language (default: the active one); empty for a key the window lacks.
    std::string GetText(const std::string& key, int language) const;
    std::string GetText(const std::string& key) const;
    std::string Ids(int number) const;

    const std::map<std::string, TextPair>& Captions() const { return captions_; }
    const std::map<std::string, TextPair>& Hints() const { return hints_; }

private:
    std::map<std::string, TextPair> captions_;
    std::map<std::string, TextPair> hints_;
    std::map<std::string, TextPair> strings_;
};

}  // namespace tf
