/*
 * Reads, changes and writes INI text while keeping the lines it doesn't touch, comments and blank
 * lines included. SetText splits the text into a preamble and sections of raw lines with their
 * parsed key and value, and Text joins the raw lines again. Lookups go through two indexes from
 * lower-case names to positions, one for the sections and one in each section for its keys. The
 * first of several equal names is the one found. Whatever moves or removes sections or keyed lines
 * must rebuild the index concerned, or lookups hit the wrong entry.
 */
#include "services/inifile.h"

#include <algorithm>
#include <limits>

#include "platform/file_reader.h"
#include "services/atomic_file.h"

namespace tf {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Strips spaces and tabs only; other control characters stay part of the text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Folds A to Z only, whatever the locale. Bytes of UTF-8 letters stay as they are, so "Ä" and "ä"
// are different names.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The key of a name in the indexes.
std::string FoldedName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        c = LowerAscii(c);
    return folded;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Refuses names that SetText would read back differently: outer blanks would be trimmed, and a "]"
// would end the name early.
bool ValidSectionName(std::string_view s) {
    return !s.empty() && Trim(s).size() == s.size() && !HasLineBreak(s) && s.find(']') == std::string_view::npos;
}

// A "=" would split the key too early, and a leading "[" or ";" would turn the line into a header
// or a comment.
bool ValidKeyName(std::string_view s) {
    return !s.empty() && Trim(s).size() == s.size() && !HasLineBreak(s) && s.find('=') == std::string_view::npos &&
           s.front() != '[' && s.front() != ';';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = LowerAscii(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Decimal, or hexadecimal after "$" or "0x" (up to 32 bits, taken as a signed value), with an optional sign.
bool ParseInteger(std::string_view s, int32_t& out) {
    // Out is written only on success, so a refused text leaves the caller's value alone.
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return false;
    int64_t value = 0;
    if (s.front() == '$' || (s.size() > 1 && s[0] == '0' && LowerAscii(s[1]) == 'x')) {
        s.remove_prefix(s.front() == '$' ? 1 : 2);
        // More than eight digits would push bits out of the 32-bit value, so they are refused,
        // leading zeros included.
        if (s.empty() || s.size() > 8)
            return false;
        uint32_t bits = 0;
        for (char c : s) {
            const int d = HexDigit(c);
            if (d < 0)
                return false;
            bits = bits << 4 | static_cast<uint32_t>(d);
        }
        // The bit pattern is read as signed: "$FFFFFFFF" gives -1 and "$80000000" the smallest
        // int32_t.
        value = static_cast<int32_t>(bits);
    } else {
        for (char c : s) {
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
            // The one extra above the maximum lets "-2147483648" through until the sign is
            // applied. Checking at each digit also keeps long digit runs from overflowing the
            // 64-bit value.
            if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1)
                return false;
        }
    }
    if (negative)
        value = -value;
    // Catches what the sign decides: "2147483648" without a minus, and "-$80000000", whose
    // negation no longer fits.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

}  // namespace

bool IniNamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

std::string IniValueFromText(std::string_view text) {
    std::string_view v = Trim(text);
    // One matching pair of quotes goes, and blanks inside it stay. A lone quote is shorter than
    // two characters and is kept.
    if (v.size() >= 2 && v.front() == v.back() && (v.front() == '"' || v.front() == '\''))
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

IniFile::IniFile(std::string fileName) : fileName_(std::move(fileName)) {
    std::string content;
    // When reading fails the object stays empty with loaded_ unset, but it can still be filled and
    // saved.
    if (ReadWholeFileText(fileName_, content)) {
        loaded_ = true;
        SetText(content);
    }
}

void IniFile::SetText(std::string_view text) {
    preamble_.clear();
    sections_.clear();
    sectionIndex_.clear();
    bom_ = text.substr(0, kBom.size()) == kBom;
    if (bom_)
        text.remove_prefix(kBom.size());
    const size_t firstEnd = text.find('\n');
    // The first line end decides for the whole text, so Text() writes mixed line ends uniformly.
    // Text without a line break counts as CRLF.
    crlf_ = firstEnd == std::string_view::npos || (firstEnd > 0 && text[firstEnd - 1] == '\r');

    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        pos = end + 1;

        const std::string_view t = Trim(raw);
        if (!t.empty() && t.front() == '[') {
            // Anything after the "]" is ignored for the name but kept in the raw header: "[ Main ]
            // x" is section "Main". Without a "]" the rest of the line is the name.
            const size_t close = t.find(']');
            const std::string_view name = close == std::string_view::npos ? t.substr(1) : t.substr(1, close - 1);
            sections_.push_back(Section{std::string(Trim(name)), std::string(raw), {}, {}});
            continue;
        }
        // Comments, blank lines and lines without "=" keep an empty key: they are written back but
        // never indexed.
        Line line{std::string(raw), {}, {}};
        if (!t.empty() && t.front() != ';') {
            const size_t eq = t.find('=');
            if (eq != std::string_view::npos) {
                // Only the first "=" separates, so "a=b=c" gives key "a" and value "b=c".
                line.key = std::string(Trim(t.substr(0, eq)));
                if (!line.key.empty())
                    line.value = IniValueFromText(t.substr(eq + 1));
            }
        }
        (sections_.empty() ? preamble_ : sections_.back().lines).push_back(std::move(line));
    }
    // Indexed only after all lines are in, as the indexes hold positions in the finished vectors.
    for (auto& section : sections_)
        IndexKeys(section);
    IndexSections();
}

void IniFile::IndexSections() {
    sectionIndex_.clear();
    sectionIndex_.reserve(sections_.size());
    for (size_t i = 0; i < sections_.size(); ++i)
        sectionIndex_.emplace(FoldedName(sections_[i].name), i);  // an earlier one stays
}

// Keeps the first position of each key, since emplace doesn't replace an existing entry. Needed
// again whenever keyed lines were removed or moved.
void IniFile::IndexKeys(Section& section) {
    section.keys.clear();
    for (size_t i = 0; i < section.lines.size(); ++i)
        if (!section.lines[i].key.empty())
            section.keys.emplace(FoldedName(section.lines[i].key), i);
}

std::string IniFile::Text() const {
    // Every line gets a line end, so a last line that had none gains one.
    const std::string_view eol = crlf_ ? "\r\n" : "\n";
    std::string out;
    if (bom_)
        out += kBom;
    for (const auto& line : preamble_)
        (out += line.raw) += eol;
    for (const auto& section : sections_) {
        (out += section.header) += eol;
        for (const auto& line : section.lines)
            (out += line.raw) += eol;
    }
    return out;
}

// The pointer leads into the sections_ vector and is good only until sections are added or
// removed.
const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    const auto it = sectionIndex_.find(FoldedName(name));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

IniFile::Section* IniFile::FindSection(std::string_view name) {
    return const_cast<Section*>(static_cast<const IniFile*>(this)->FindSection(name));
}

const IniFile::Line* IniFile::FindKey(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    if (!s || key.empty())
        return nullptr;
    const auto it = s->keys.find(FoldedName(key));
    return it == s->keys.end() ? nullptr : &s->lines[it->second];
}

bool IniFile::SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    return FindKey(section, key) != nullptr;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    const Line* line = FindKey(section, key);
    return line ? line->value : std::string(def);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
    const Line* line = FindKey(section, key);
    int32_t value = 0;
    // A missing key and a value that is no integer both give the default; an empty value does too.
    return line && ParseInteger(line->value, value) ? value : def;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    // Any number but 0 is true. Words such as "true" are no integers and give the default.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::vector<std::string> IniFile::ReadSections() const {
    std::vector<std::string> names;
    // Every section was indexed under its folded name, so at() finds an entry; later duplicates
    // differ from it in position and are left out.
    for (size_t i = 0; i < sections_.size(); ++i)
        if (sectionIndex_.at(FoldedName(sections_[i].name)) == i)  // the first of its name
            names.push_back(sections_[i].name);
    return names;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> keys;
    const Section* s = FindSection(section);
    if (!s)
        return keys;
    for (size_t i = 0; i < s->lines.size(); ++i) {
        const std::string& key = s->lines[i].key;
        if (!key.empty() && s->keys.at(FoldedName(key)) == i)  // the first of its name
            keys.push_back(key);
    }
    return keys;
}

std::vector<int32_t> IniFile::NumberedKeys(std::string_view section, std::string_view prefix,
                                          int32_t maxNumber) const {
    std::vector<int32_t> numbers;
    const Section* s = FindSection(section);
    if (!s)
        return numbers;
    for (const auto& line : s->lines) {
        const std::string_view key = line.key;
        // Keys no longer than the prefix are skipped, so digits below holds at least one character
        // and front() is valid.
        if (key.size() <= prefix.size() || !IniNamesEqual(key.substr(0, prefix.size()), prefix))
            continue;
        const std::string_view digits = key.substr(prefix.size());
        // Nine digits are at most 999999999, which fits an int32_t. A leading zero is refused:
        // with prefix "Item", "Item7" counts, while "Item07" and "Item0" don't.
        if (digits.size() > 9 || digits.front() == '0' ||
            digits.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        int32_t n = 0;
        for (char c : digits)
            n = n * 10 + (c - '0');
        if (n <= maxNumber)
            numbers.push_back(n);
    }
    // Sorting puts equal numbers side by side, which unique needs to drop duplicate keys.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // Checked before anything changes, so a refused call leaves the content as it was. A line
    // break in the value would start a new line when read back.
    if (!ValidSectionName(section) || !ValidKeyName(key) || HasLineBreak(value))
        return false;
    std::string stored(value);
    // Quotes are added only where reading would alter the value: one with a leading blank would
    // lose it, and "x" with its own quotes would lose those. The added pair is what reading strips
    // again.
    if (IniValueFromText(stored) != value)
        stored = '"' + stored + '"';
    Line line{std::string(key) + "=" + stored, std::string(key), std::string(value)};

    Section* s = FindSection(section);
    if (!s) {
        sections_.push_back(Section{std::string(section), "[" + std::string(section) + "]", {}, {}});
        sections_.back().lines.push_back(std::move(line));
        // The section gets its key index after the line is in, and its own position is the last
        // one, so no other entry shifts.
        IndexKeys(sections_.back());
        sectionIndex_.emplace(FoldedName(section), sections_.size() - 1);
        return true;
    }
    const std::string folded = FoldedName(key);
    if (const auto known = s->keys.find(folded); known != s->keys.end()) {
        // Replaces the first line of that key in place, including its old spacing and spelling.
        // Later duplicates stay, but lookups don't reach them.
        s->lines[known->second] = std::move(line);
        return true;
    }
    // After the section's last line with content, so that blank lines keep separating the sections.
    // Only blank lines move, and they hold no key, so the index stays true.
    auto it = s->lines.end();
    while (it != s->lines.begin() && Trim(std::prev(it)->raw).empty())
        --it;
    // The position is taken before the insert, which invalidates the iterator.
    const size_t at = static_cast<size_t>(it - s->lines.begin());
    s->lines.insert(it, std::move(line));
    s->keys.emplace(folded, at);
    return true;
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    return WriteString(section, key, std::to_string(value));
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

void IniFile::EraseSection(std::string_view section) {
    // Removes every section of that name, not just the first. Those behind move up, so their
    // indexed positions must be rebuilt.
    std::erase_if(sections_, [&](const Section& s) { return IniNamesEqual(s.name, section); });
    IndexSections();
}

void IniFile::ClearSection(std::string_view section) {
    bool first = true;
    // The first section of the name stays with its header; later ones of that name go, or their
    // keys would survive in the saved file.
    for (auto it = sections_.begin(); it != sections_.end();) {
        if (!IniNamesEqual(it->name, section)) {
            ++it;
        } else if (!first) {
            it = sections_.erase(it);
        } else {
            first = false;
            // Blank lines at the end are kept as the gap before the next section; everything above
            // them goes, comments included.
            auto trailingBlanks = it->lines.end();
            while (trailingBlanks != it->lines.begin() && Trim(std::prev(trailingBlanks)->raw).empty())
                --trailingBlanks;
            it->lines.erase(it->lines.begin(), trailingBlanks);
            IndexKeys(*it);
            ++it;
        }
    }
    IndexSections();
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    // Works on the first section of that name, the one lookups use; duplicate sections keep their
    // lines.
    Section* s = FindSection(section);
    if (!s || key.empty())
        return;
    // Every line of that key goes, so that a later duplicate cannot take its place.
    std::erase_if(s->lines, [&](const Line& l) { return IniNamesEqual(l.key, key); });
    // Lines behind the removed ones have moved up, so the old positions no longer hold.
    IndexKeys(*s);
}

bool IniFile::Save() const { return SaveAs(fileName_); }

bool IniFile::SaveAs(const std::string& fileName) const {
    // An empty name fails before any write is tried.
    return !fileName.empty() && WriteFileAtomically(fileName, Text());
}

}  // namespace tf
