/*
 * Stands in for everything around the job window: one class takes its requests to the program, the
 * other answers its dialogs. A search request builds a real SearchRun on fake devices, whose
 * effects end up in the observer and run host, while the request itself goes into calls. Dialog
 * answers are queued by the test beforehand and used up from the front, and each question is
 * written down before it is answered.
 */
#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/gui/job_dialogs.h"
#include "app/gui/job_form_host.h"
#include "app/job/job_settings.h"
#include "app/search_run.h"
#include "platform/file_reader.h"
#include "fake_power_off.h"
#include "fake_power_status.h"
#include "fake_screen_saver.h"
#include "recording_observer.h"
#include "recording_search_run_host.h"

namespace tf::test {

// The program as the job window sees it: the search runs for real with fake devices, and what
// follows it is recorded; every other call is recorded in order ("search", "main", "help:<topic>",
// "hint:<topic>", "prefs:xml", "prefs:paths").
class FakeJobFormHost final : public JobFormHost {
public:
    // Has to stay declared before runHost, which keeps a reference to it and is constructed from
    // it.
    RecordingObserver observer;
    RecordingSearchRunHost runHost{observer};
    FakePowerStatus power;
    FakeScreenSaver saver;
    FakePowerOff powerOff;
    std::vector<Drive> drives;
    std::vector<std::string> calls;
    std::vector<JobSettings> searched;  // the jobs handed over, in order

    std::vector<Drive> Drives() override { return drives; }
    // The request is recorded before the run starts, so it is listed even if the run throws.
    void RunSearch(const JobSettings& job) override {
        calls.push_back("search");
        searched.push_back(job);
        SearchContext context;
        context.Options = SearchOptionsFrom(job);
        context.MainCaption = "Main";
        // The run is new for each request, but the fakes are members, so their settings and
        // recorded calls carry over from one search to the next.
        SearchRun run(runHost, observer,
                      SearchDevices{power, saver, SystemFileReader(), MountTable(std::vector<std::string>{"/"}), powerOff},
                      SearchRunFlags{});
        run.Run(job, std::move(context));
    }
    void ShowMainWindow() override { calls.push_back("main"); }
    void ShowHelpTopic(QWidget*, int topic) override { calls.push_back("help:" + std::to_string(topic)); }
    void ShowHintTopic(QWidget*, int topic) override { calls.push_back("hint:" + std::to_string(topic)); }
    void ShowPreferencesPage(PreferencesPage page) override {
        calls.push_back(page == PreferencesPage::Xml ? "prefs:xml" : "prefs:paths");
    }
};

// Answers the job window's boxes from queues; an empty queue answers Cancel.
class FakeJobDialogs final : public JobDialogs {
public:
    // Shared by BrowseDir and BrowseFolder, which take answers in the order they are called. A
    // queued nullopt is a Cancel in the middle of a sequence.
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
        // The result has no way to say Cancel, so a cancelled box gives the preset back, just as
        // if the user had accepted it unchanged.
        return Next(inputs).value_or(preset);
    }

private:
    // An empty queue and a queued nullopt look the same to the caller; only the second uses up an
    // entry.
    static std::optional<std::string> Next(std::deque<std::optional<std::string>>& queue) {
        if (queue.empty())
            return std::nullopt;
        auto answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

}  // namespace tf::test
