/*
 * Opens help topics, the FAQ page and the updater through a DesktopShell, and reports a failed
 * help topic or updater start in a message box. The functions that take a folder and language only
 * build paths and call the shell; ShowHelpTopic and FollowUpdaterLink add the program's current
 * folder and language and the error box. File names are appended to the folder without a
 * separator, so the folder must already end in one.
 */
#include "services/help.h"

#include "services/program_folders.h"
#include "platform/message_service.h"
#include "services/dialog_texts.h"
#include "services/language.h"
#include "services/qkutils.h"

namespace tf {

namespace {

// The configured folder wins; GetProgramDir() is asked only when that one is empty.
std::string ProgramFolderNow() { return ProgramFolder().empty() ? GetProgramDir() : ProgramFolder(); }

}  // namespace

std::string HelpFileName(int language) { return language == LangGerman ? "german.chm" : "english.chm"; }

HelpOutcome OpenHelpTopic(DesktopShell& shell, const std::string& programFolder, int language, int32_t topic) {
    return OpenHelpFile(shell, programFolder + HelpFileName(language), topic);
}

HelpOutcome ShowHelpTopic(int32_t topic, DesktopShell& shell, MessageService& messages) {
    // Folder and language are read once, so the error box names the very file that was tried, even
    // if either changes meanwhile.
    const std::string folder = ProgramFolderNow();
    const int language = ActiveLanguage();
    const HelpOutcome outcome = OpenHelpTopic(shell, folder, language, topic);
    if (outcome == HelpOutcome::Opened)
        return outcome;
    MessageBoxRequest box;
    box.Kind = MsgKind::Error;
    box.Caption = "Information";
    // The outcome picks the text: a missing file is named by its full path, a missing viewer by
    // the file's extension.
    box.Text = HelpFailureText(outcome, folder + HelpFileName(language));
    box.Buttons = ButtonSet(MsgButton::Ok);
    box.DefaultButton = MsgButton::Ok;
    box.Language = language;
    messages.Show(box);
    return outcome;
}

HelpOutcome ShowHelpTopic(int32_t topic) { return ShowHelpTopic(topic, AppDesktopShell(), AppMessageService()); }

std::string FaqAddress(int language) {
    return language == LangGerman ? "https://www.morvantis-software.de/tandriflex/faq.html"
                                  : "https://www.morvantis-software.de/tandriflex/en/faq.html";
}

bool OpenFaqPage(DesktopShell& shell, int language) { return shell.OpenUrl(FaqAddress(language)); }

std::string UpdaterPath(const std::string& programFolder) { return programFolder + "update"; }

bool StartUpdater(DesktopShell& shell, const std::string& programFolder) {
    return shell.StartProgram(UpdaterPath(programFolder), programFolder);
}

std::string UpdaterFailureText(int language, const std::string& updaterPath) {
    if (language == LangGerman)
        return "Das Aktualisierungsprogramm konnte nicht gestartet werden:\n" + updaterPath +
               "\n\nTandriflex bleibt geöffnet.";
    return "The updater could not be started:\n" + updaterPath + "\n\nTandriflex stays open.";
}

bool FollowUpdaterLink(DesktopShell& shell, MessageService& messages) {
    const std::string folder = ProgramFolderNow();
    // A successful start shows nothing; the caller learns of it from the result alone.
    if (StartUpdater(shell, folder))
        return true;
    MessageDlg(messages, UpdaterFailureText(ActiveLanguage(), UpdaterPath(folder)), MsgKind::Error,
               ButtonSet(MsgButton::Ok));
    return false;
}

}  // namespace tf
