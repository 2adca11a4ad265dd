/*
 * Builds the text of the shell script that stands in front of the ZIP data. SfxScript joins fixed
 * shell lines with the title and comment, which Lines splits and Quoted turns into single shell
 * words, so they reach the shell as plain data.
 */
#include "platform/sqx/sqx_sfx_script.h"

#include <vector>

namespace sqx {

namespace {

// One shell word in single quotes; control characters become blanks so that no text can end the
// quoting or start a command.
std::string Quoted(const std::string& text) {
    // A single quote closes the word, adds an escaped quote and opens it again: it's becomes
    // 'it'\''s'.
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'')
            out += "'\\''";
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            out += ' ';
        else
            out += c;
    }
    return out + "'";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops the CR of a CR LF pair, so "a", CR LF, "b" gives two lines and not three.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n' || text[i] == '\r') {
            lines.push_back(line);
            line.clear();
        } else {
            line += text[i];
        }
    }
    // A line break at the end adds no empty line, but an empty text still gives one.
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    return lines;
}

}  // namespace

std::string SfxScript(const std::string& title, const std::string& comment, int language) {
    const bool german = language == 0;
    std::string s;
    s += "#!/bin/sh\n";
    s += german ? "# Selbstextrahierendes Archiv von Tandriflex: entpackt die ZIP-Daten hinter diesem Skript.\n"
                  "# Aufruf: sh ARCHIV [ZIELORDNER]\n"
                : "# Self-extracting archive of Tandriflex: unpacks the ZIP data behind this script.\n"
                  "# Usage: sh ARCHIVE [TARGET FOLDER]\n";
    s += "printf '%s\\n' " + Quoted(title) + "\n";
    s += "printf '%s\\n'";
    // printf repeats its format for each argument, so every word lands on its own line.
    for (const std::string& line : Lines(comment))
        s += " " + Quoted(line);
    s += "\n";
    // self must be absolute before the cd, or a relative $0 would no longer lead to the archive.
    s += "self=$0\n"
         "case $self in /*) ;; *) self=$(pwd)/$self ;; esac\n"
         "dest=${1:-.}\n"
         "mkdir -p -- \"$dest\" && cd -- \"$dest\" || exit 1\n";
    s += german ? "printf '%s\\n' \"Entpacke nach $(pwd) (vorhandene Dateien bleiben erhalten)...\"\n"
                : "printf '%s\\n' \"Unpacking into $(pwd) (existing files are kept)...\"\n";
    s += "if command -v bsdtar >/dev/null 2>&1; then\n"
         "  bsdtar -x -k -f \"$self\"; rc=$?\n"
         "elif command -v unzip >/dev/null 2>&1; then\n"
         "  unzip -n -q \"$self\"; rc=$?\n"
         "else\n";
    s += german ? "  printf '%s\\n' 'Weder bsdtar noch unzip ist installiert.' >&2; rc=127\n"
                : "  printf '%s\\n' 'Neither bsdtar nor unzip is installed.' >&2; rc=127\n";
    // The exit keeps the shell from reading on into the ZIP bytes that follow.
    s += "fi\n"
         "exit $rc\n";
    return s;
}

}  // namespace sqx
