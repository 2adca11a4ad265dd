/*
 * Reads RTF in one pass into paragraphs of formatted runs, table rows, fonts and colours, so that
 * tests can check written reports. An opening brace saves the current State and a closing one
 * brings it back, while control words change it in between. All characters, plain or escaped, go
 * through put, which sends them to the font table, the colour table or the body according to the
 * State. Paragraphs, cells and rows are stored only when their closing control word comes, so text
 * after the last one is not delivered.
 */
#include "rtf_reader.h"

#include <cctype>
#include <cstdlib>
#include <QString>
#include <optional>

namespace tf::test {

namespace {

// Through Qt, so that the reader does not share the writer's own encoder.
void AppendUtf8(std::string& out, char32_t c) { out += QString::fromUcs4(&c, 1).toStdString(); }

// Windows-1252 differs from Unicode only in 0x80 to 0x9F, which the table covers: 0x85 is entry 5
// and gives 0x2026, while 0xE9 stays 0xE9.
char32_t FromCp1252(unsigned char b) {
    static const char16_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    return b >= 0x80 && b < 0xA0 ? high[b - 0x80] : b;
}

enum class Dest { Body, FontTable, ColorTable, Skip };

// What a group inherits and gives back at its end. Font and colour are kept as table indexes here;
// put turns them into the name and value of a run.
struct State {
    RtfRun Format;
    int FontIndex = 0;
    int ColorIndex = 0;
    Dest Destination = Dest::Body;
    int SkipCount = 1;  // \uc
};

}  // namespace

std::string RtfParagraph::Text() const {
    std::string t;
    for (const auto& r : Runs)
        t += r.Text;
    return t;
}

// Input that breaks off after a backslash or closes too many groups returns what was read so far,
// without reaching the final validity check.
RtfDocument ParseRtf(const std::string& rtf) {
    RtfDocument doc;
    std::vector<State> stack;
    State st;
    RtfParagraph para;
    std::vector<std::string> row;
    std::string cell;
    std::string fontName;
    unsigned red = 0, green = 0, blue = 0;
    // Kept outside State, so a brace between a Unicode character and its fallback does not reset
    // the count.
    int pendingSkip = 0;
    char16_t highSurrogate = 0;
    bool sawHeader = false;
    size_t i = 0;

    const auto put = [&](char32_t c) {
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        // Fonts are stored by position. The \f numbers inside the table are not read, so lookups
        // fit only a table numbered from 0 without gaps.
        if (st.Destination == Dest::FontTable) {
            if (c == ';') {
                doc.Fonts.push_back(fontName);
                fontName.clear();
            } else {
                AppendUtf8(fontName, c);
            }
            return;
        }
        if (st.Destination == Dest::ColorTable) {
            // The semicolon closes an entry: red 255, green 128 and blue 0 become 0xFF8000. A
            // table that starts with a bare semicolon gets 0 as its first entry, which keeps the
            // later indexes right.
            if (c == ';') {
                doc.Colors.push_back(red << 16 | green << 8 | blue);
                red = green = blue = 0;
            }
            return;
        }
        if (st.Destination != Dest::Body)
            return;
        RtfRun f = st.Format;
        // An index past the end of the table gives an empty font name instead of a read outside
        // the vector.
        f.Font = st.FontIndex < static_cast<int>(doc.Fonts.size()) ? doc.Fonts[st.FontIndex] : std::string();
        f.Color = st.ColorIndex > 0 && st.ColorIndex < static_cast<int>(doc.Colors.size()) ? doc.Colors[st.ColorIndex] : 0;
        f.Text.clear();
        // A new run starts only where the format really differs, so two neighbouring groups with
        // the same format end up in one run.
        if (para.Runs.empty() || para.Runs.back().Font != f.Font || para.Runs.back().HalfPoints != f.HalfPoints ||
            para.Runs.back().Bold != f.Bold || para.Runs.back().Underline != f.Underline ||
            para.Runs.back().Italic != f.Italic || para.Runs.back().Color != f.Color)
            para.Runs.push_back(f);
        AppendUtf8(para.Runs.back().Text, c);
        // The same text is gathered a second time without format, because cells end independently
        // of paragraphs.
        AppendUtf8(cell, c);
    };

    while (i < rtf.size()) {
        const char ch = rtf[i];
        if (ch == '{') {
            // The current state is copied and stays in force, so the group starts with the format
            // around it.
            stack.push_back(st);
            ++i;
        } else if (ch == '}') {
            if (stack.empty())
                return doc;
            st = stack.back();
            stack.pop_back();
            ++i;
        } else if (ch == '\\') {
            ++i;
            if (i >= rtf.size())
                return doc;
            const char c = rtf[i];
            if (c == '\\' || c == '{' || c == '}') {
                put(static_cast<unsigned char>(c));
                ++i;
            } else if (c == '\'') {
                // Here i stands on the quote, so the two hex digits follow it and 3 steps past all
                // of them.
                const unsigned b = static_cast<unsigned>(std::strtoul(rtf.substr(i + 1, 2).c_str(), nullptr, 16));
                i += 3;
                put(FromCp1252(static_cast<unsigned char>(b)));
            } else if (c == '*') {
                // Marks a destination that readers may ignore. Its text is dropped until the
                // closing brace restores the earlier destination.
                st.Destination = Dest::Skip;
                ++i;
            } else if (std::isalpha(static_cast<unsigned char>(c))) {
                size_t j = i;
                while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
                    ++j;
                const std::string word = rtf.substr(i, j - i);
                std::optional<int> param;
                size_t k = j;
                if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) {
                    ++k;
                    while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k])))
                        ++k;
                    // For \fs24 the word is "fs" and the parameter 24; a leading minus belongs to
                    // the number.
                    param = std::atoi(rtf.substr(j, k - j).c_str());
                }
                // One space after a control word only ends it. A second space would be text.
                if (k < rtf.size() && rtf[k] == ' ')
                    ++k;
                i = k;
                // A missing parameter counts as 1, so \b switches bold on and \b0 switches it off.
                const int p = param.value_or(1);
                if (word == "rtf") {
                    sawHeader = p == 1;
                } else if (word == "fonttbl") {
                    st.Destination = Dest::FontTable;
                } else if (word == "colortbl") {
                    st.Destination = Dest::ColorTable;
                } else if (word == "red") {
                    red = static_cast<unsigned>(p);
                } else if (word == "green") {
                    green = static_cast<unsigned>(p);
                } else if (word == "blue") {
                    // Limited to the body because in the font table the same word numbers an entry
                    // instead of choosing a font.
                    blue = static_cast<unsigned>(p);
                } else if (word == "f" && st.Destination == Dest::Body) {
                    st.FontIndex = p;
                } else if (word == "fs") {
                    st.Format.HalfPoints = p;
                } else if (word == "b") {
                    st.Format.Bold = p != 0;
                } else if (word == "i") {
                    st.Format.Italic = p != 0;
                } else if (word == "ul") {
                    st.Format.Underline = p != 0;
                } else if (word == "ulnone") {
                    st.Format.Underline = false;
                } else if (word == "cf") {
                    st.ColorIndex = p;
                } else if (word == "plain") {
                    // Resets the character format only; the destination and the fallback count
                    // stay as they are.
                    st.Format = RtfRun{};
                    st.FontIndex = 0;
                    st.ColorIndex = 0;
                } else if (word == "uc") {
                    st.SkipCount = p;
                } else if (word == "u") {
                    // RTF writes the code as a signed 16-bit number, so values above 32767 appear
                    // negative: -10179 is 0xD83D.
                    const auto unit = static_cast<char16_t>(static_cast<uint16_t>(static_cast<int16_t>(p)));
                    if (unit >= 0xD800 && unit < 0xDC00) {
                        // The first half of a pair is no character by itself, so it waits for the
                        // second: 0xD83D and 0xDE00 together give 0x1F600.
                        highSurrogate = unit;
                    } else if (unit >= 0xDC00 && unit < 0xE000 && highSurrogate) {
                        put(0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
                        highSurrogate = 0;
                    } else {
                        put(unit);
                    }
                    // Set after put, which would otherwise take the character just decoded for its
                    // own fallback.
                    pendingSkip = st.SkipCount;
                } else if (word == "tab") {
                    put('\t');
                } else if (word == "par") {
                    // An empty paragraph is stored too, without runs, so blank lines count in the
                    // paragraph indexes.
                    doc.Paragraphs.push_back(para);
                    para = {};
                } else if (word == "cell") {
                    row.push_back(cell);
                    cell.clear();
                } else if (word == "row") {
                    doc.Rows.push_back(row);
                    row.clear();
                } else if (word == "pard") {
                    // Drops text from ordinary paragraphs before a table, which would otherwise
                    // land in its first cell.
                    cell.clear();
                }
            } else {
                ++i;  // a control symbol we do not need
            }
        } else if (ch == '\r' || ch == '\n') {
            // Line breaks in the source are only layout; real ones are written as \par.
            ++i;
        } else {
            put(static_cast<unsigned char>(ch));
            ++i;
        }
    }
    // Needs the version 1 header and a closing brace for each opened group, so a cut-off document
    // does not pass.
    doc.Valid = sawHeader && stack.empty();
    return doc;
}

}  // namespace tf::test
