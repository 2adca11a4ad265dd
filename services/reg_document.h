#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

// One stored value: a text, a 32-bit number, or a line whose data we cannot read.
struct RegValue {
    enum class Type { String, Dword, Unreadable };
    Type type = Type::Unreadable;
    std::string text;     // String
    uint32_t number = 0;  // Dword

    static RegValue String(std::string text);
    static RegValue Dword(uint32_t number);
    bool operator==(const RegValue&) const = default;
};

// The settings file in memory: one [key] section per key, values written like a registry export
// ("Name"=dword:00000001, "Name"="text"). Every line keeps its original bytes, so that lines we do
// not understand and the spelling of those we do survive a rewrite; only changed values are
// written anew. Keys and value names compare without regard to ASCII letter case.
class RegDocument {
public:
    // Never fails: what does not parse is kept as it stands and reads as missing.
    static RegDocument Parse(std::string_view text);
    std::string Serialize() const;

    // The first value of that name in that key, or nullptr.
    const RegValue* Find(std::string_view key, std::string_view name) const;
    // Creates the key when missing. False when the value was already stored so (nothing changed).
    bool Set(std::string_view key, std::string_view name, const RegValue& value);
    // The names of the values of a key, in file order.
    std::vector<std::string> ValueNames(std::string_view key) const;

private:
    struct Line {
        std::string raw;       // the bytes of the line, without its "\n"
        bool isValue = false;  // a "Name"=... line
        std::string name;
        RegValue value;
    };
    struct Section {
        std::string key;
        std::vector<Line> lines;  // lines[0] is the [key] line
    };

    std::string NewLine(std::string text) const;

    std::vector<Line> preamble_;  // lines before the first key
    std::vector<Section> sections_;
    bool finalNewline_ = true;
    bool crlf_ = false;
};

// "text" with \ and " escaped, and line breaks too, so that no text can break a line.
std::string QuoteRegText(std::string_view text);

}  // namespace tf
