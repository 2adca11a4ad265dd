#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tf {

// "tips_de.dtl" for language 1, "tips_us.dtl" for every other; they lie in the program folder.
std::string TipFileName(int language);

// The lines of a text; lines end with CR LF, CR or LF, and a last line end adds no empty line.
std::vector<std::string> SplitTipLines(const std::string& text);
// False when the file cannot be read; Lines then stays as it was.
bool ReadTipFile(const std::string& fileName, std::vector<std::string>& lines);

// The tip to start with for a random number from 0 to LineCount - 1: that line, or line 0 when it
// is empty. Nothing for a file without lines.
std::optional<int> StartTipIndex(const std::vector<std::string>& lines, int random);
// The line after TipIndex, line 0 after the last. Nothing when that line does not exist (an empty
// file, or a file that became shorter than TipIndex).
std::optional<int> NextTipIndex(int tipIndex, size_t lineCount);

// The line shown last; kept for the whole run.
int& TipIndex();

}  // namespace tf
