#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tf {

// An INI file held in memory, read and written with the rules of the Windows profile functions:
// section and key names compare without regard to ASCII letter case, values are trimmed and lose
// one pair of enclosing quotes (double or single), the first matching section and key win, and a
// missing value gives the caller's default. Lines starting with ";" are comments. CRLF and LF line
// ends are both read; a save keeps the style of the file read (CRLF for a new file). Text is taken
// as bytes (UTF-8); no line length limit. Lines the writer does not touch are saved as they were.
class IniFile {
public:
    IniFile() = default;
    // Reads the whole file once; a missing or unreadable file gives an empty one (see Loaded()).
    explicit IniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }
    // True when the file was read from disk.
    bool Loaded() const { return loaded_; }

    // Replaces the contents with Text, parsed as a file would be.
    void SetText(std::string_view text);
    // The contents as they would be saved.
    std::string Text() const;

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // Decimal, or hexadecimal after "0x" or "$"; anything else, or a number outside 32 bits, gives Def.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    // An integer; any value other than 0 is true.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    // The numbers N from 1 to MaxNumber for which the section holds the key Prefix + N (decimal,
    // no leading zeros), ascending. Only keys present count, so a large MaxNumber costs nothing.
    std::vector<int32_t> NumberedKeys(std::string_view section, std::string_view prefix, int32_t maxNumber) const;

    // Section names in file order, each once.
    std::vector<std::string> ReadSections() const;
    // Key names of the section in file order, each once.
    std::vector<std::string> ReadSection(std::string_view section) const;

    // Replaces the value where the key stands, or appends the key to its section, or appends the
    // section to the end. False, and nothing changed, for a name or value that a line cannot hold
    // (line breaks, "=" in a key, "]" in a section name, an empty name). A value that would not
    // read back as written (outer blanks, enclosing quotes) is stored inside double quotes.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInteger(std::string_view section, std::string_view key, int32_t value);
    bool WriteBool(std::string_view section, std::string_view key, bool value);
    // Removes every section of that name with all its lines.
    void EraseSection(std::string_view section);
    // Empties the section where it stands: its keys and comments go, and so does every later
    // section of that name; the blank lines that end it stay, so the file keeps its order and shape.
    void ClearSection(std::string_view section);
    // Removes the key from the section where it counts (the first section of that name).
    void DeleteKey(std::string_view section, std::string_view key);

    // Writes the file atomically to FileName (or to the given name); false when that failed.
    bool Save() const;
    bool SaveAs(const std::string& fileName) const;

private:
    struct Line {
        std::string raw;  // the line as it stands in the file, without its line end
        std::string key;  // trimmed key of a key line; empty for any other line
        std::string value;  // the value as read
    };
    // Names without regard to case, to the position of the first one: the one that counts.
    using NameIndex = std::unordered_map<std::string, size_t>;
    struct Section {
        std::string name;  // trimmed
        std::string header;  // the header line as it stands
        std::vector<Line> lines;
        NameIndex keys;  // into lines
    };

    const Section* FindSection(std::string_view name) const;
    Section* FindSection(std::string_view name);
    const Line* FindKey(std::string_view section, std::string_view key) const;
    // The indexes are built once per read and kept up to date by every change, so that a lookup
    // never scans the file.
    void IndexSections();
    static void IndexKeys(Section& section);

    std::string fileName_;
    bool loaded_ = false;
    bool crlf_ = true;
    bool bom_ = false;
    std::vector<Line> preamble_;  // lines before the first section header; never read as keys
    std::vector<Section> sections_;
    NameIndex sectionIndex_;  // into sections_
};

// One INI line's value as the reader gives it: trimmed, one pair of enclosing quotes removed.
std::string IniValueFromText(std::string_view text);
bool IniNamesEqual(std::string_view a, std::string_view b);

}  // namespace tf
