#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/gui/job_dialogs.h"
#include "app/gui/job_form_host.h"
#include "fake_power_off.h"
#include "fake_power_status.h"
#include "fake_screen_saver.h"
#include "recording_observer.h"

namespace tf::test {

// The main window as the job window sees it: fake devices, and every call recorded in order
// ("auto-export", "before", "started", "finished", "results", "hide-progress", "main", "close",
// "help:<topic>", "prefs:xml", "prefs:paths").
class FakeJobFormHost final : public JobFormHost {
public:
    RecordingObserver observer;
    FakePowerStatus power;
    FakeScreenSaver saver;
    FakePowerOff powerOff;
    std::vector<Drive> drives;
    std::vector<std::string> calls;

    SearchObserver& Observer() override { return observer; }
    PowerStatus& Power() override { return power; }
    ScreenSaver& Saver() override { return saver; }
    PowerOff& Shutdown() override { return powerOff; }
    MountTable Mounts() override { return MountTable(std::vector<std::string>{"/"}); }
    std::vector<Drive> Drives() override { return drives; }

    void FillSearchContext(SearchContext& context) override { context.MainCaption = "Main"; }
    void SetAutoExport() override { calls.push_back("auto-export"); }
    void BeforeSearch() override { calls.push_back("before"); }
    void SearchStarted(Search&) override { calls.push_back("started"); }
    void SearchFinished(Search&) override { calls.push_back("finished"); }
    void EnableResults() override { calls.push_back("results"); }
    void HideProgress() override { calls.push_back("hide-progress"); }
    void ShowMainWindow() override { calls.push_back("main"); }
    void CloseForShutdown() override { calls.push_back("close"); }
    void ShowHelpTopic(QWidget*, int topic) override { calls.push_back("help:" + std::to_string(topic)); }
    void ShowPreferencesPage(PreferencesPage page) override {
        calls.push_back(page == PreferencesPage::Xml ? "prefs:xml" : "prefs:paths");
    }
};

// Answers the job window's boxes from queues; an empty queue answers Cancel.
class FakeJobDialogs final : public JobDialogs {
public:
    std::deque<std::optional<std::string>> folders;
    std::deque<std::optional<std::string>> files;
    std::deque<std::optional<std::string>> inputs;
    // "folder", "folder:<caption>|<title>", "load:<folder>", "save:<folder>", "input:<caption>|<prompt>|<preset>"
    std::vector<std::string> asked;

    std::optional<std::string> BrowseDir(QWidget*) override {
        asked.push_back("folder");
        return Next(folders);
    }
    std::optional<std::string> BrowseFolder(QWidget*, const std::string& caption, const std::string& title) override {
        asked.push_back("folder:" + caption + "|" + title);
        return Next(folders);
    }
    std::optional<std::string> JobFileDialog(QWidget*, const std::string& folder, bool forSave) override {
        asked.push_back((forSave ? "save:" : "load:") + folder);
        return Next(files);
    }
    std::string InputBox(QWidget*, const std::string& caption, const std::string& prompt,
                         const std::string& preset) override {
        asked.push_back("input:" + caption + "|" + prompt + "|" + preset);
        return Next(inputs).value_or(preset);
    }

private:
    static std::optional<std::string> Next(std::deque<std::optional<std::string>>& queue) {
        if (queue.empty())
            return std::nullopt;
        auto answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

}  // namespace tf::test
