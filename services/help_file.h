#pragma once
#include <cstdint>
#include <string>
#include <sys/stat.h>

#include "platform/desktop_shell.h"

// Header only and free of program state, so the viewer library can use the same help rules
// without linking the program's services.
namespace tf {

enum class HelpOutcome { Opened, FileMissing, NoViewer };

// Opens File by its full path at Topic through Shell. Never throws.
inline HelpOutcome OpenHelpFile(DesktopShell& shell, const std::string& file, int32_t topic) {
    try {
        struct stat st{};
        if (file.empty() || ::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return HelpOutcome::FileMissing;
        return shell.OpenHelpTopic(file, topic) ? HelpOutcome::Opened : HelpOutcome::NoViewer;
    } catch (...) {
        return HelpOutcome::NoViewer;
    }
}

// The message for a help file that did not open, in both languages at once, as the help message is
// shown whatever the interface language; empty for Opened. The kind of help file is named after
// the file's extension ("CHM").
inline std::string HelpFailureText(HelpOutcome outcome, const std::string& helpFile) {
    switch (outcome) {
        case HelpOutcome::Opened:
            return {};
        case HelpOutcome::FileMissing:
            return "Die Hilfedatei wurde nicht gefunden:\n" + helpFile + "\n\nThe help file was not found:\n" + helpFile;
        case HelpOutcome::NoViewer:
            break;
    }
    const size_t slash = helpFile.rfind('/');
    const size_t dot = helpFile.rfind('.');
    std::string kind = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                           ? helpFile.substr(dot + 1) : std::string("CHM");
    for (char& c : kind)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return "Bitte installieren Sie ein Programm, das " + kind + "-Hilfedateien anzeigt,\n"
           "bevor Sie sich eine " + kind + "-Hilfedatei anzeigen lassen.\n\n"
           "Please install a viewer for " + kind + " files before\n"
           "displaying a " + kind + " file";
}

}  // namespace tf
