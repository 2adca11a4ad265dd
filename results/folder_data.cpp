#include "results/folder_data.h"

#include <charconv>
#include <vector>

#include "results/saved_result.h"

namespace tf {

std::optional<std::string> FolderTableText(const FolderTable& table) {
    std::string out;
    for (const auto& slot : table.Slots()) {
        if (slot.Path.find_first_of("\r\n") != std::string::npos)
            return std::nullopt;
        // An empty slot is written as index 0 and an empty path.
        out += slot.Path.empty() ? std::string("0") : std::to_string(slot.Index);
        out += "\r\n";
        out += slot.Path;
        out += "\r\n";
    }
    return out;
}

namespace {

// Lines as a text list splits them: at CR LF, LF or CR; a final line end opens no further line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

bool IsNumber(std::string_view line) {
    if (!line.empty() && (line.front() == '+' || line.front() == '-'))
        line.remove_prefix(1);
    if (line.empty())
        return false;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    return ec == std::errc() && end == line.data() + line.size();
}

std::string Damaged(const std::string& why) { return std::string("The folder list ") + kDirDataFile + " is damaged: " + why; }

// What the writer never writes in a path line; empty when the line is one it writes.
std::string BadPath(std::string_view path, size_t lineNumber) {
    const std::string line = "line " + std::to_string(lineNumber);
    if (path.find('\0') != std::string_view::npos)
        return Damaged(line + " holds a zero byte.");
    if (!path.empty() && path.back() != '/')
        return Damaged(line + " is no folder path, since it does not end in \"/\".");
    return {};
}

}  // namespace

std::optional<FolderTable> ParseFolderTableText(std::string_view text, std::string& error) {
    // The writer ends every line, so a file that ends inside one was cut: its last folder may
    // have lost any part of its path.
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') {
        error = Damaged("it ends inside a line, as a file that was cut off does.");
        return std::nullopt;
    }
    const auto lines = SplitLines(text);
    FolderTable table;
    const size_t entries = lines.size() / 2;
    table.Reset(static_cast<int32_t>(entries));
    for (size_t i = 0; i < entries; ++i) {
        if (!IsNumber(lines[2 * i]))
            break;
        // Records point at folders by slot, so the slot decides, whatever number stands above the path.
        const std::string_view path = lines[2 * i + 1];
        if (auto bad = BadPath(path, 2 * i + 2); !bad.empty()) {
            error = std::move(bad);
            return std::nullopt;
        }
        if (path.empty())
            continue;
        if (!table.SetSlot(static_cast<int32_t>(i), std::string(path))) {
            error = "The folder " + std::string(path) + " stands twice in the folder list.";
            return std::nullopt;
        }
    }
    return table;
}

}  // namespace tf
