/*
 * Lets a result window run without the main program behind it. Questions are answered from public
 * fields that the test sets beforehand, and commands only leave an entry in calls, so nothing is
 * deleted, opened or exported here. Dialogs and message boxes go to their own fakes, which keep
 * separate records, so calls does not show their order relative to the commands.
 */
#pragma once
#include <string>
#include <vector>

#include "fake_job_form_host.h"
#include "fake_message_service.h"
#include "results/gui/tres_dlg.h"

namespace tf::test {

// The rest of the program as the result window sees it: answers from its settings and records
// every call in order ("help:<topic>", "load-visible:<0|1>", "warning-off", "delete", "move", "archive", "export", "references", "job", "job-excludes",
// "excludes:<entries joined by |>:<0|1 saved>", "viewer:<language>:<path>", "open:<path>",
// "folder:<folder>", "html", "xml", "closed").
class RecordingResultWindowHost : public ResultWindowHost {
public:
    // Also changed by the window itself, through TurnImportantWarningOff.
    bool warnImportant = false;
    bool blocked = false;
    bool confirmAppStart = false;
    std::string exportFolder;
    std::string associatedProgram;
    std::string fileOwner;
    // One root mount by default, so all absolute paths lie on the same file system until a test
    // adds more.
    std::vector<std::string> mounts = {"/"};
    SearchFacts loadedFacts;
    // Answers must be queued here before the window asks, or the dialogs count as cancelled.
    FakeJobDialogs dialogs;
    FakeMessageService boxes;
    std::vector<std::string> calls;

    bool WarnImportantOn() override { return warnImportant; }
    // Clears the setting as well as recording the call, so the next WarnImportantOn already
    // answers false, as it would after a real change.
    void TurnImportantWarningOff() override {
        warnImportant = false;
        calls.push_back("warning-off");
    }
    void ShowHelpTopic(int topic) override { calls.push_back("help:" + std::to_string(topic)); }
    void SetLoadResultVisible(bool visible) override { calls.push_back(std::string("load-visible:") + (visible ? "1" : "0")); }
    // The path is ignored: one answer holds for all files, as with FileOwner below. Either is an
    // empty string until the test sets it.
    std::string AssociatedProgram(const std::string&) override { return associatedProgram; }
    std::string FileOwner(const std::string&) override { return fileOwner; }
    std::string ExportFolder() override { return exportFolder; }
    SearchFacts LoadedResultFacts() override { return loadedFacts; }
    JobDialogs& Dialogs() override { return dialogs; }
    MessageService& Messages() override { return boxes; }
    std::vector<std::string> MountPoints() override { return mounts; }

    bool CommandsBlocked() override { return blocked; }
    void OpenDeleteDialog() override { calls.push_back("delete"); }
    void OpenMoveDialog() override { calls.push_back("move"); }
    void OpenArchiveDialog() override { calls.push_back("archive"); }
    void OpenExportDialog() override { calls.push_back("export"); }
    void OpenReferenceFolders() override { calls.push_back("references"); }
    void ShowJobWindow(bool excludePage) override { calls.push_back(excludePage ? "job-excludes" : "job"); }
    // Entries "a" and "b" with save set are recorded as "excludes:a|b:1"; an empty list without
    // save gives "excludes::0".
    void AddExcludes(const std::vector<std::string>& entries, bool save) override {
        std::string joined;
        for (const auto& e : entries)
            joined += (joined.empty() ? "" : "|") + e;
        calls.push_back("excludes:" + joined + ":" + (save ? "1" : "0"));
    }
    void ShowInViewer(int language, const std::string& path) override {
        calls.push_back("viewer:" + std::to_string(language) + ":" + path);
    }
    // Only gives the answer and leaves no entry in calls, so a test sees the outcome by whether an
    // "open:" entry follows.
    bool ConfirmAppStart() override { return confirmAppStart; }
    // Reports success whatever the path, so a failed start cannot be played through this host.
    bool OpenWithAssociatedProgram(const std::string& path) override {
        calls.push_back("open:" + path);
        return true;
    }
    void OpenFolder(const std::string& folder) override { calls.push_back("folder:" + folder); }
    bool RunHtmlExport() override {
        calls.push_back("html");
        return true;
    }
    // The result is fixed at 0, whatever the test has set.
    int RunXmlExport() override {
        calls.push_back("xml");
        return 0;
    }
    void ResultWindowClosed() override { calls.push_back("closed"); }
};

}  // namespace tf::test
