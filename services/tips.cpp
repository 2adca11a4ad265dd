/*
 * Splits a tip file into lines and chooses the line to show, first by a random number and then in
 * a ring. The two index functions only compute; TipIndex hands out a reference to the one stored
 * index, which starts at 0 and which callers update themselves.
 */
#include "services/tips.h"

#include "platform/file_reader.h"
#include "services/language.h"

namespace tf {

std::string TipFileName(int language) { return language == LangGerman ? "tips_de.dtl" : "tips_us.dtl"; }

std::vector<std::string> SplitTipLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF counts as one line end, otherwise each such line would be followed by an empty
        // one.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

bool ReadTipFile(const std::string& fileName, std::vector<std::string>& lines) {
    std::string text;
    if (!ReadWholeFileText(fileName, text))
        return false;
    lines = SplitTipLines(text);
    return true;
}

std::optional<int> StartTipIndex(const std::vector<std::string>& lines, int random) {
    if (lines.empty())
        return std::nullopt;
    if (random < 0 || static_cast<size_t>(random) >= lines.size() || lines[static_cast<size_t>(random)].empty())
        return 0;
    return random;
}

std::optional<int> NextTipIndex(int tipIndex, size_t lineCount) {
    if (tipIndex < 0)
        return std::nullopt;
    const size_t index = static_cast<size_t>(tipIndex);
    // Of 3 lines, index 2 leads to 0. Index 5 gives 6, which the check below refuses, as it does 0
    // when there are no lines.
    const size_t next = index + 1 == lineCount ? 0 : index + 1;
    if (next >= lineCount)
        return std::nullopt;
    return static_cast<int>(next);
}

int& TipIndex() {
    static int index = 0;
    return index;
}

}  // namespace tf
