/*
 * Reads registry-style text into sections and lines, looks values up, changes them and writes the
 * text back. Each line keeps its raw text beside the decoded name and value: lookups use the
 * decoded part, Serialize only the raw one, so a change must update both. Lines that Set does not
 * touch therefore come back exactly as they were read, comments and unknown data included.
 */
#include "services/reg_document.h"

#include <cstdio>

namespace tf {

namespace {

// Folds only the ASCII letters, whatever the locale; other bytes, such as those of UTF-8 umlauts,
// must match exactly.
bool SameCaseless(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // The carriage return of a CRLF line is dropped here, at the end only, so the parser can treat
    // both kinds of line end alike.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Reads a quoted text at the start of S; false when it is not closed.
bool TakeQuoted(std::string_view& s, std::string& out) {
    if (s.empty() || s.front() != '"')
        return false;
    out.clear();
    for (size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            // Only success moves s past the closing quote. On false the caller's view is
            // unchanged, though out may already hold part of the text.
            s.remove_prefix(i + 1);
            return true;
        }
        // Taking the backslash and its follower together keeps an escaped quote from closing the
        // text.
        if (c == '\\' && i + 1 < s.size()) {
            const char e = s[++i];
            switch (e) {
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default:  // a lone backslash written by hand stays what it was
                out += '\\';
                out += e;
            }
            continue;
        }
        out += c;
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Tries quoted text first, then a dword. Data of any other form gives a default RegValue, while
// the line's raw text still preserves it for Serialize.
RegValue ParseData(std::string_view data) {
    data = Trim(data);
    std::string text;
    std::string_view rest = data;
    // Anything but blanks after the closing quote disqualifies the text.
    if (TakeQuoted(rest, text) && Trim(rest).empty())
        return RegValue::String(std::move(text));
    constexpr std::string_view prefix = "dword:";
    // One to eight digits are accepted, so the number cannot overflow 32 bits. For dword:1f the
    // loop gives 1, then 1 * 16 + 15 = 31.
    if (data.size() > prefix.size() && data.size() <= prefix.size() + 8 &&
        SameCaseless(data.substr(0, prefix.size()), prefix)) {
        uint32_t n = 0;
        for (const char c : data.substr(prefix.size())) {
            const int d = HexDigit(c);
            if (d < 0)
                return {};
            n = n * 16 + static_cast<uint32_t>(d);
        }
        return RegValue::Dword(n);
    }
    return {};
}

std::string ValueLineText(std::string_view name, const RegValue& value) {
    std::string line = QuoteRegText(name) + "=";
    if (value.type == RegValue::Type::Dword) {
        char hex[16];
        // Padded to eight lower-case digits, so 31 is written as dword:0000001f.
        std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(value.number));
        line += "dword:";
        line += hex;
    } else {
        line += QuoteRegText(value.text);
    }
    return line;
}

}  // namespace

RegValue RegValue::String(std::string text) {
    RegValue v;
    v.type = Type::String;
    v.text = std::move(text);
    return v;
}

RegValue RegValue::Dword(uint32_t number) {
    RegValue v;
    v.type = Type::Dword;
    v.number = number;
    return v;
}

// The counterpart of TakeQuoted; an escape added to one needs the other. Escaping line breaks also
// keeps a value on one line, which Parse relies on because it splits at each newline first.
std::string QuoteRegText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    out += '"';
    return out;
}

RegDocument RegDocument::Parse(std::string_view text) {
    RegDocument doc;
    // Splitting drops the newlines, so this remembers whether the last line had one.
    doc.finalNewline_ = text.empty() || text.back() == '\n';
    bool first = true;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        Line line;
        line.raw = std::string(text.substr(pos, end - pos));
        pos = end + 1;
        if (first) {
            // The first line decides the line end for lines added or rewritten later; lines
            // already read keep their own carriage return in raw.
            doc.crlf_ = !line.raw.empty() && line.raw.back() == '\r';
            first = false;
        }

        const std::string_view t = Trim(line.raw);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            Section section;
            // The key must be copied before the line is moved, because t points into line.raw. The
            // header then becomes lines[0] of its section, a place Set counts on.
            section.key = std::string(t.substr(1, t.size() - 2));
            section.lines.push_back(std::move(line));
            doc.sections_.push_back(std::move(section));
            continue;
        }
        // Only lines below a header are decoded. One that looks like a value but stands before the
        // first header goes into the preamble as plain text, where Find does not look.
        if (!doc.sections_.empty()) {
            std::string_view rest = t;
            std::string name;
            if (TakeQuoted(rest, name)) {
                rest = Trim(rest);
                if (!rest.empty() && rest.front() == '=') {
                    line.isValue = true;
                    line.name = std::move(name);
                    line.value = ParseData(rest.substr(1));
                }
            }
            doc.sections_.back().lines.push_back(std::move(line));
        } else {
            doc.preamble_.push_back(std::move(line));
        }
    }
    return doc;
}

std::string RegDocument::Serialize() const {
    std::string out;
    bool any = false;
    auto add = [&](const Line& line) {
        // Newlines go between lines and not after them, so the final one can follow finalNewline_.
        if (any)
            out += '\n';
        out += line.raw;
        any = true;
    };
    for (const auto& line : preamble_)
        add(line);
    for (const auto& section : sections_)
        for (const auto& line : section.lines)
            add(line);
    if (any && finalNewline_)
        out += '\n';
    return out;
}

// The first match in file order wins, and a key that appears in several sections is searched in
// all of them. The pointer leads into the document, so it must not be kept across a call to Set,
// which may move the lines.
const RegValue* RegDocument::Find(std::string_view key, std::string_view name) const {
    for (const auto& section : sections_) {
        if (!SameCaseless(section.key, key))
            continue;
        for (const auto& line : section.lines)
            if (line.isValue && SameCaseless(line.name, name))
                return &line.value;
    }
    return nullptr;
}

std::string RegDocument::NewLine(std::string text) const {
    // Only the carriage return belongs to raw; Serialize supplies the newline.
    if (crlf_)
        text += '\r';
    return text;
}

// True means the document changed; false means the value was already there and equal, and nothing
// was touched.
bool RegDocument::Set(std::string_view key, std::string_view name, const RegValue& value) {
    Section* target = nullptr;
    for (auto& section : sections_) {
        if (!SameCaseless(section.key, key))
            continue;
        // Remembers the first section of this key for a possible insert, but the search goes on,
        // since a repeated section further down may hold the name.
        if (!target)
            target = &section;
        for (auto& line : section.lines) {
            if (line.isValue && SameCaseless(line.name, name)) {
                if (line.value == value)
                    return false;
                line.value = value;
                // Uses the name as spelled in the file, so a caller's different case does not
                // alter it.
                line.raw = NewLine(ValueLineText(line.name, value));
                return true;
            }
        }
    }

    Line line;
    line.isValue = true;
    line.name = std::string(name);
    line.value = value;
    line.raw = NewLine(ValueLineText(name, value));
    finalNewline_ = true;

    if (target) {
        // After the key's last value, before the blank lines that part it from the next key.
        size_t at = 1;
        // Index 0 is the header. With values at 1 and 2 and a blank line at 3, at becomes 3 and
        // the blank line moves down; a key without values gets the line right below its header.
        for (size_t i = 1; i < target->lines.size(); ++i)
            if (target->lines[i].isValue)
                at = i + 1;
        target->lines.insert(target->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
        return true;
    }

    // A new key goes to the end, parted by one blank line unless the text before it is empty or
    // already ends in one. This reference may point into sections_, so it must not be used after
    // the push_back below.
    std::vector<Line>& before = sections_.empty() ? preamble_ : sections_.back().lines;
    if (!before.empty() && !Trim(before.back().raw).empty())
        before.push_back(Line{NewLine(""), false, {}, {}});
    Section section;
    section.key = std::string(key);
    section.lines.push_back(Line{NewLine("[" + section.key + "]"), false, {}, {}});
    section.lines.push_back(std::move(line));
    sections_.push_back(std::move(section));
    return true;
}

// Names come in file order from each section of this key, so a name that stands twice is listed
// twice; an unknown key gives an empty list.
std::vector<std::string> RegDocument::ValueNames(std::string_view key) const {
    std::vector<std::string> names;
    for (const auto& section : sections_)
        if (SameCaseless(section.key, key))
            for (const auto& line : section.lines)
                if (line.isValue)
                    names.push_back(line.name);
    return names;
}

}  // namespace tf
