/*
 * Turns relative names of system files into paths below a chosen root, reads such files whole, and
 * parses shell-like NAME=value text into a map. ParseAssignments cuts the text into lines, lets
 * IsKey judge the name and ParseValue undo the quoting. A line that fails either check is dropped
 * and parsing goes on with the next.
 */
#include "services/system_roots.h"

#include <cctype>

#include "services/atomic_file.h"

namespace tf {

// Leading slashes go first, so "/etc/x" and "etc/x" name the same file: with Root "/tmp/r" both
// give "/tmp/r/etc/x".
std::string SystemRoots::At(std::string_view relative) const {
    while (!relative.empty() && relative.front() == '/')
        relative.remove_prefix(1);
    std::string path = Root.empty() ? std::string("/") : Root;
    if (path.back() != '/')
        path += '/';
    path += relative;
    return path;
}

std::optional<std::string> ReadSystemFile(const SystemRoots& roots, std::string_view relative) {
    std::string content;
    if (!ReadWholeFileText(roots.At(relative), content))
        return std::nullopt;
    return content;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool IsKey(std::string_view key) {
    if (key.empty() || std::isdigit(static_cast<unsigned char>(key.front())))
        return false;
    for (const char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

// The value after "=", or nothing when a quote is left open.
std::optional<std::string> ParseValue(std::string_view v) {
    std::string out;
    if (!v.empty() && v.front() == '"') {
        // The value ends at the closing quote; anything after it on the line is ignored.
        for (size_t i = 1; i < v.size(); ++i) {
            const char c = v[i];
            if (c == '"')
                return out;
            // Inside double quotes a backslash escapes only these characters; any other stays.
            if (c == '\\' && i + 1 < v.size() && std::string_view("$\"\\`").find(v[i + 1]) != std::string_view::npos)
                out += v[++i];
            else
                out += c;
        }
        return std::nullopt;
    }
    if (!v.empty() && v.front() == '\'') {
        const size_t end = v.find('\'', 1);
        if (end == std::string_view::npos)
            return std::nullopt;
        return std::string(v.substr(1, end - 1));
    }
    for (size_t i = 0; i < v.size(); ++i) {
        const char c = v[i];
        if (IsBlank(c))
            break;
        if (c == '\\' && i + 1 < v.size())
            out += v[++i];
        else
            out += c;
    }
    return out;
}

}  // namespace

std::map<std::string, std::string> ParseAssignments(std::string_view text) {
    std::map<std::string, std::string> values;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // The last line may lack a line end; npos + 1 would wrap to 0 and parse the same text
        // forever.
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        while (!line.empty() && IsBlank(line.front()))
            line.remove_prefix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.substr(0, 7) == "export ")
            line.remove_prefix(7);
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || !IsKey(line.substr(0, eq)))
            continue;
        // A later line replaces an earlier value of the same key, but one with an open quote
        // leaves it as it was.
        if (auto value = ParseValue(line.substr(eq + 1)))
            values[std::string(line.substr(0, eq))] = std::move(*value);
    }
    return values;
}

}  // namespace tf
