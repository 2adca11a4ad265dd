#pragma once
#include <cstdint>
#include <string>

#include "platform/desktop_shell.h"
#include "services/help_file.h"

namespace tf {

class MessageService;

// The topic numbers of the help files; the name says which window or menu opens the topic.
enum HelpTopic : int32_t {
    HelpTopicManual = 10001,            // main window: "Display manual"
    HelpTopicWhatsNew = 10002,          // main window: "What's new"; the version notice after an update
    HelpTopicDelete = 10018,            // delete dialog
    HelpTopicSqxFormat = 10019,         // archive dialog's format button; result window's menu
    HelpTopicTour = 10022,              // main window: "Display Tour"; job dialog's paths page
    HelpTopicJobFilter = 10023,         // job dialog's file-filter page
    HelpTopicCompression = 10028,       // archive dialog; result window: built-in compression
    HelpTopicExport = 10029,            // export dialog; result window: export functions
    HelpTopicExcludes = 10030,          // result window: exclude list; job dialog's excludes page
    HelpTopicMove = 10032,              // move/rename dialog
    HelpTopicReferenceFolders = 10033,  // reference-folder dialog; result window
    HelpTopicResultWindow = 10034,      // result window
    HelpTopicArchiveChooser = 10036,    // archive file chooser
    HelpTopicPreferences = 10037,       // preferences' help button and F1
    HelpTopicXmlRevision = 10038,       // preferences' help button of the XML revision
    HelpTopicAlgorithms = 10046,        // result window: algorithms; job dialog's hashes page and hints
    HelpTopicJobExport = 10047,         // job dialog's export page
    HelpTopicJobOptions = 10048,        // job dialog's options page
    HelpTopicLoadResult = 10054,        // result window's load command
    HelpTopicFirstJob = 10062,          // job window while "VorthaneHint" is 1
};

// "german.chm" for language 1, "english.chm" for every other.
std::string HelpFileName(int language);

// Opens the help file of Language from ProgramFolder, by its full path, at Topic.
HelpOutcome OpenHelpTopic(DesktopShell& shell, const std::string& programFolder, int language, int32_t topic);

// Opens a topic as every dialog's help button does: the help file of the active language from the
// program folder; when it does not open, an error box captioned "Information" says why.
HelpOutcome ShowHelpTopic(int32_t topic, DesktopShell& shell, MessageService& messages);
HelpOutcome ShowHelpTopic(int32_t topic);

// The product's FAQ page: a German one for language 1, an English one for every other.
std::string FaqAddress(int language);
bool OpenFaqPage(DesktopShell& shell, int language);

// ProgramFolder + "update", started directly in ProgramFolder. True only when it really started,
// so the program closes only when the updater runs.
std::string UpdaterPath(const std::string& programFolder);
bool StartUpdater(DesktopShell& shell, const std::string& programFolder);
// Why the program stays open, in the interface language.
std::string UpdaterFailureText(int language, const std::string& updaterPath);
// The updater link: starts the updater; when it did not start, an error box says so. True when the
// caller should close the main window (the updater runs).
bool FollowUpdaterLink(DesktopShell& shell, MessageService& messages);

}  // namespace tf
