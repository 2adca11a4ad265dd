/*
 * Takes the program from its first start-up step to its exit code. StartUp reads the settings,
 * points the step log at the export folder and then either loads the job named on the command line
 * or shows the version notice and the tips. CloseQuery decides whether the main window may close,
 * stops a search that is still running and writes the settings back. GlobalExceptHandler stops the
 * search too, but shows and logs the error and leaves the settings unsaved. They share
 * exportFolder_, osName_ and the flags that stop a search or remember a confirmed close. The step
 * log needs its file name before it is switched on, so that part of StartUp comes before the first
 * step it writes.
 */
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

#include "services/program_folders.h"
#include "app/gui/program_block.h"
#include "app/gui/tjobform.h"
#include "platform/message_service.h"
#include "services/atomic_file.h"
#include "services/dialog_texts.h"
#include "services/gui/show_centered.h"
#include "services/inis.h"
#include "services/language.h"
#include "services/process_priority_choice.h"
#include "services/processlog.h"
#include "services/qkutils.h"
#include "services/restore_points.h"
#include "services/steplog.h"
#include "services/sysinfo.h"

// The program's own sequences: the first activation's start-up with its environment report, the
// version notice, the close and the global exception handler, in the order the program fixes.

namespace tf {

namespace {

// Beside the program where it may write there, else in the user's data folder.
void SaveProgramLog() {
    // The user's folder is tried only when the first save reports false, so a successful first
    // save leaves no second copy.
    if (!SaveProcessLog(ProgramFolder() + "Tandriflex.log"))
        SaveProcessLog(WritableDataFolder() + "Tandriflex.log");
}

}  // namespace

void ProgramBlock::StartUp() {
    if (startedUp_)
        return;
    // Set before any work, so a call that arrives while a box below is open, or after a failed
    // start-up, returns at once instead of running the sequence again.
    startedUp_ = true;
    try {
        const tf::Preferences prefs = tf::LoadPreferences();
        // The setting is an index into PriorityClassNames: with n names, 0 to n-1 are accepted.
        // Any other number leaves the process priority as it is.
        if (prefs.Priority >= 0 && prefs.Priority < static_cast<int32_t>(PriorityClassNames.size()))
            ApplyProcessPriority(AppProcessPriority(), PriorityClassNames[static_cast<size_t>(prefs.Priority)]);
        try {
            // The assignment happens only when SettleExportFolder returns. A throw leaves
            // exportFolder_ unchanged, and the step log's path below is then built from that older
            // value.
            exportFolder_ = SettleExportFolder(prefs.ExportDir, ProgramFolder());
        } catch (...) {
            // Start-up goes on with the folder it has.
            MessageDlg(LangText("ID5046"), MsgKind::Error, ButtonSet(MsgButton::Ok));
        }
        // The name is joined without a separator, so exportFolder_ has to end in one. An old log
        // is deleted before this function writes its first step, so the deletion cannot take steps
        // of the present start-up with it.
        StepLog().StepLogFile = exportFolder_ + "_Steplog.log";
        zip_->ApplySettings(LoadArchiveSettings());
        if (prefs.DeleteLog && IsFile(StepLog().StepLogFile))
            ::unlink(StepLog().StepLogFile.c_str());
        StepLog().StepLogOn = prefs.Steplog;
        WriteStepLog("main", 43, "-");
        WriteStepLog("main", 48, "-");
        EnvironmentReport();
        main_->StartUpDone();
        WriteStepLog("main", 68, "-");

        // Every language but German takes the English branch. LanguageFile() changes only when the
        // file exists beside the program; otherwise it keeps the value it had.
        const bool german = ActiveLanguage() == LangGerman;
        if (german) {
            WriteStepLog("main", 72, "German language loaded");
            if (IsFile(ProgramFolder() + std::string(kGermanLanguageFile)))
                LanguageFile() = ProgramFolder() + std::string(kGermanLanguageFile);
        } else if (IsFile(ProgramFolder() + std::string(kEnglishLanguageFile))) {
            LanguageFile() = ProgramFolder() + std::string(kEnglishLanguageFile);
        }
        WriteStepLog("main", 76, "-");
        WriteStepLog("main", german ? 77 : 78, german ? "German captions loaded" : "English captions loaded");
        results_->ApplyColumnCaptions();
        WriteStepLog("main", 1, "-");

        if (!commandLine_.JobOrFolder.empty() || commandLine_.OptAutoStart) {
            WriteStepLog("main", 81, "Job as parameter called");
            WriteStepLog("main", 77345, "Command line options checked and setting of environment done");
            // A folder is searched as a one-folder job even without "-explorer".
            bool loaded = true;
            // A folder, or OptExplorer with whatever path was given, makes a new job; another
            // non-empty path is read as a job file. With OptAutoStart alone nothing is loaded and
            // loaded stays true, so the test below does not take the missing path for a failed
            // load.
            if (commandLine_.OptExplorer || IsFolder(commandLine_.JobOrFolder))
                loaded = job_->NewJobForFolder(commandLine_.JobOrFolder);
            else if (!commandLine_.JobOrFolder.empty())
                loaded = job_->LoadJobFile(commandLine_.JobOrFolder);
            ShowJobWindow();
            // Without OptAutoStart the start is not attempted and started is false as well, which
            // is why the test below asks for OptAutoStart again before it counts false as a
            // failure.
            const bool started = commandLine_.OptAutoStart && job_->BuStartClick();
            // An unattended run whose job cannot run ends after its box instead of waiting for ever.
            const bool unattended = commandLine_.OptAutoEnd || commandLine_.OptAutoShutdown;
            // With OptAutoEnd, a readable job and no OptAutoStart the condition is false and the
            // window stays. With OptAutoStart added and BuStartClick returning false, the run ends
            // with status 2.
            if (unattended && (!loaded || (commandLine_.OptAutoStart && !started))) {
                std::fprintf(stderr, "Tandriflex: the unattended run ends: %s\n",
                             !loaded ? ("no job could be read from " + commandLine_.JobOrFolder).c_str()
                                     : "the job names no folder that exists");
                // Set before CloseMainWindow, because CloseQuery copies exitStatus_ when it queues
                // the exit.
                exitStatus_ = 2;
                if (!started)
                    CloseMainWindow();
            }
        } else {
            // The version notice and the tips belong to a start without a job, so neither can hold
            // up a run started from the command line.
            CheckVersionChange();
            if (prefs.ShowTips) {
                tips_->SetStartingUp(false);
                // Nobody could close it without a screen.
                if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
                    std::fprintf(stderr, "Tandriflex: the tip of the day is not shown (no screen)\n");
                else
                    ShowCentered(tips_.get(), main_.get(), true);
            }
        }
        WriteStepLog("main", 82, "-");
    } catch (...) {
        // Repeated here because the failure may have come before the call above. After a later
        // failure StartUpDone runs twice, so it has to bear that.
        main_->StartUpDone();
        WriteStepLog("main", 85, "Error: Unexpected End");
        WriteProcessLog(main_->Ids(77));
    }
    // Runs after success and failure alike: while start-up is pending the main window holds its
    // own Activated calls back, and this one makes up for them.
    Activated();
}

// Writes each finding as readable text to the process log, the step log or both. The numbered "-"
// steps stand between the queries, so the last one written shows how far the report came.
void ProgramBlock::EnvironmentReport() {
    WriteStepLog("main", 112, "Windows-directory: /proc/ /sys/ /dev/ /run/");
    WriteProcessLog(main_->Ids(44) + "Tandriflex Prevalux");
    WriteProcessLogPChar((main_->Ids(45) + osName_).c_str());
    WriteStepLog("main", 113, "OS: " + osName_);
    // The lines above are outside this block: an exception there reaches StartUp's handler and
    // ends start-up, while one inside ends only the report.
    try {
        const uint64_t freeKb = GetMemoryStatus(3);
        WriteProcessLogPChar((main_->Ids(47) + FormatThousands(".", static_cast<int64_t>(freeKb)) + " kByte").c_str());
        WriteStepLog("main", 50, "-");
        // Kept so that the step log's free memory line further down repeats this figure instead of
        // measuring again, when the value would have moved.
        freeMemoryAtStart_ = freeKb;
        const std::string version = GetVersionText(true, true, true, true);
        WriteProcessLogPChar(("Tandriflex Version: " + version).c_str());
        WriteStepLog("main", 114, "Tandriflex V. " + version);
        WriteProcessLogPChar(("Windows-Language: " + GetWindowsLanguage()).c_str());
        WriteStepLog("main", 53, "-");
        WriteProcessLogPChar(("Windows XP Themes active: " + BoolToText(ThemesActive())).c_str());
        WriteStepLog("main", 56, "-");
        const bool restore = RestorePointsAvailable(AppSystemRestore());
        WriteProcessLogPChar(("Systemwiederherstellung möglich - system restore feature available: " + BoolToText(restore)).c_str());
        WriteStepLog("main", 57, "-");
        WriteProcessLogPChar(("MS Word installiert - MS Word installed: " + BoolToText(WordInstalled())).c_str());
        WriteStepLog("main", 58, "-");
        WriteProcessLogPChar(("MS Excel installiert - MS Excel installed: " + BoolToText(ExcelInstalled())).c_str());
        WriteStepLog("main", 59, "-");
        // The folder stands in the middle of the sentence, so its text is split in two: 52 goes
        // before the folder and 53 after it.
        WriteProcessLogPChar((main_->Ids(52) + ProgramFolder() + main_->Ids(53)).c_str());
        WriteStepLog("main", 60, "-");
        const int cpus = GetProcessorCount();
        WriteStepLog("main", 61, "-");
        WriteStepLog("main", 1192, "CPU`s: " + std::to_string(cpus));
        WriteStepLog("main", 116, "Speed: " + GetCpuSpeedText());
        WriteStepLog("main", 117, "Total virtual memory (kb): " + FormatThousands(".", static_cast<int64_t>(GetMemoryStatus(6))));
        WriteStepLog("main", 118, "Available virtual memory (kb): " + FormatThousands(".", static_cast<int64_t>(GetMemoryStatus(7))));
        WriteStepLog("main", 111, "Free physical memory (kb): " + FormatThousands(".", static_cast<int64_t>(freeMemoryAtStart_)));
        WriteStepLog("main", 119, "Total physical memory (kb): " + FormatThousands(".", static_cast<int64_t>(GetMemoryStatus(2))));
        WriteStepLog("main", 62, "-");
    } catch (...) {
        // A failure from here on ends the report; start-up goes on.
    }
}

void ProgramBlock::CheckVersionChange() {
    try {
        WriteStepLog("main", 9, "-");
        WriteProcessLog(main_->Ids(22));
        const std::string running = GetVersionText(true, true, true, true);
        const std::string stored = LoadVersion();
        const bool changed = running != stored;
        WriteStepLog("main", 10, "-");
        if (changed && !stored.empty()) {
            const std::string text = main_->Ids(23) + "\r\n\r\n" + main_->Ids(24) + running + "\r\n" + main_->Ids(25) + stored + "\r\n" +
                                     main_->Ids(26) + "\r\n\r\n" + main_->Ids(27);
            MessageBoxRequest box;
            box.Kind = MsgKind::Plain;
            box.Caption = "Information";
            box.Text = text;
            box.Language = ActiveLanguage();
            AppMessageService().Show(box);
            WriteStepLog("main", 11, "-");
            // The same topic as the "What's new" entry in the main window's help menu.
            ShowHelpTopic(10002);
            WriteStepLog("main", 12, "-");
        }
        WriteStepLog("main", 13, "-");
        WriteProcessLog(main_->Ids(28));
    } catch (...) {
        // Handled here so that a failed check does not reach StartUp's handler, which would skip
        // the tips.
        WriteStepLog("main", 14, "Error: Unexpected End");
        MessageDlg(main_->Ids(29), MsgKind::Error, ButtonSet(MsgButton::Ok));
        WriteProcessLog(main_->Ids(30));
    }
}

bool ProgramBlock::CloseQuery() {
    try {
        WriteStepLog("main", 89, "-");
        if (main_->SearchRunning()) {
            WriteStepLog("main", 90, "-");
            // The search is told to stop before the question is asked. Answering No therefore
            // keeps the program open but does not bring the search back.
            if (running_)
                running_->Abort();
            abortFlag_ = true;
            if (!closeConfirmed_ && !commandLine_.OptAutoEnd && !commandLine_.OptAutoShutdown) {
                const int answer = MessageDlg(main_->Ids(79), MsgKind::Confirmation, MsgButton::Yes | MsgButton::No);
                // Only mrNo keeps the program open; any other result goes on to the close.
                if (answer == mrNo) {
                    WriteStepLog("main", 91, "-");
                    return false;
                }
            }
            // Remembers the answer for the repeated closes. Each attempt that still finds the
            // search running queues the next one 50 ms later, so a search that needs 120 ms to
            // unwind is met at about 50 and 100 ms and the close goes through at about 150, with
            // one question in all.
            closeConfirmed_ = true;
            WriteStepLog("main", 92, "-");
            // The search unwinds at its next pump; close once it has.
            QTimer::singleShot(50, main_.get(), [this] { main_->close(); });
            return false;
        }
        // Marked before the saving starts, so a further close during it is accepted by closeEvent
        // without coming back here.
        main_->MarkClosed();
        WriteStepLog("main", 93, "Save version number");
        SaveVersion(GetVersionText(true, true, true, true));
        WriteStepLog("main", 94, "-");
        // WindowPos takes the top before the left, so y() comes first.
        SaveWindowPos(WindowPos{main_->y(), main_->x()});
        WriteStepLog("main", 9889, "-");
        SaveArchiveSettings(zip_->Settings());
        SaveExportSettings(exports_->Settings());
        // A settings window that is still open is saved with what it shows; a hidden one is left
        // alone.
        if (prefs_->isVisible())
            prefs_->SavePreferences();
        WriteStepLog("main", 102, "Save Tandriflex.log");
        SaveProgramLog();
        WriteStepLog("main", 96, "Free associated memory");
        WriteStepLog("main", 10411, "Program successfully closed");
        if (commandLine_.OptAutoEnd || commandLine_.OptAutoShutdown)
            std::fprintf(stderr, "Tandriflex: exports, saved results and the step log are in %s\n",
                         exportFolder_.c_str());
        if (commandLine_.OptAutoShutdown) {
            WriteStepLog("main", 90411, "Shutdown wished");
            // Asked for after everything has been saved, because the system may go down at once. A
            // refusal is only logged and the program still closes.
            if (!ShutdownWindows(EwxPowerOff, powerOff_))
                WriteProcessLog("Power off refused by the system");
            WriteStepLog("main", 11110, "Close application for shutdown");
        }
    } catch (...) {
        // The remaining steps are skipped; the window still closes.
        main_->MarkClosed();
        WriteProcessLog(main_->Ids(87));
    }
    // Reached after a complete save and after a failed one. The 0 ms timer lets the close event
    // return before the event loop ends, and the status is copied now, so a later change to
    // exitStatus_ has no effect.
    main_->hide();
    // Closing the main window ends the program, whatever other windows are still open.
    QTimer::singleShot(0, qApp, [status = exitStatus_] { QCoreApplication::exit(status); });
    return true;
}

// Has the signature of TfApplication::Handler, which Fail calls before it asks for exit code 1.
// The searches are stopped before the box opens, since an open box can let events, and with them
// other work, go on.
void ProgramBlock::GlobalExceptHandler(const std::string& errorClass, const std::string& message) {
    try {
        WriteStepLog("main", 133, "Error: Global ExceptHandler was called!!");
        WriteStepLog("main", 445, "Error: Error class: " + errorClass);
        WriteStepLog("main", 446, "Error: Error message: " + message);
        // Every running loop stops, so no file action goes on after a failure.
        if (running_)
            running_->Abort();
        abortFlag_ = true;
        const std::string crlf = "\r\n";
        const std::string text = main_->Ids(55) + crlf + crlf + main_->Ids(56) + errorClass + crlf + main_->Ids(57) + message + crlf +
                                 main_->Ids(45) + osName_ + crlf + main_->Ids(60) + crlf + crlf + main_->Ids(61) + crlf + main_->Ids(62) + crlf +
                                 crlf + main_->Ids(63) + crlf + main_->Ids(64) + crlf + main_->Ids(65) + crlf + crlf + "LastStep: " +
                                 StepLog().LastStep + crlf + "JobDir: " + JobFolder() + crlf + "ExportDir: " +
                                 exportFolder_;
        WriteProcessLogPChar((main_->Ids(66) + message).c_str());
        WriteProcessLogPChar((main_->Ids(45) + osName_).c_str());
        MessageBoxRequest box;
        box.Kind = MsgKind::Error;
        box.Caption = main_->Ids(69);
        box.Text = text;
        box.Language = ActiveLanguage();
        AppMessageService().Show(box);
        WriteProcessLogPChar((errorClass + ":" + message + " , " + osName_).c_str());
        // Saved here because a failure does not end through CloseQuery: Fail leaves the event loop
        // directly, and OnTerminate leaves with _Exit.
        SaveProgramLog();
    } catch (...) {
        // Failures inside the handler are ignored.
    }
    // Outside the block above, so it also happens when the handler itself failed. From then on
    // closeEvent accepts a close without the question or the saving in CloseQuery.
    main_->MarkClosed();
}

}  // namespace tf
