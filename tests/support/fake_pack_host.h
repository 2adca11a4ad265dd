#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "fake_message_service.h"
#include "fake_power_off.h"
#include "results/archive/sqx_pack.h"
#include "test_env.h"

namespace tf::test {

// Keeps what the packing runs show in the progress window.
class RecordingProgress final : public PackProgress {
public:
    void ShowProgress() override { visible = true; ++shown; }
    void HideProgress() override { visible = false; }
    void SetState(const std::string& text) override { states.push_back(text); }
    void SetFileGauge(int percent) override { fileGauge = percent; }
    void SetTotalGauge(int position, int maximum) override { total = position; totalMax = maximum; }
    void StepTotalGauge() override { ++total; }

    bool visible = false;
    int shown = 0;
    std::vector<std::string> states;
    int fileGauge = -1;
    int total = 0;
    int totalMax = 0;
};

// A packing host with the built library, scripted boxes and a fake power-off. OnPump runs at
// every pump, so a test can raise the abort flag in the middle of a run.
class FakeBackupHost final : public BackupHost {
public:
    PackProgress& Progress() override { return progress; }
    MessageService& Messages() override { return boxes; }
    void ProcessMessages() override {
        ++pumps;
        if (onPump)
            onPump(pumps);
    }
    std::atomic<bool>& AbortFlag() override { return abort; }
    std::string SqxLibraryPath() override { return libraryPath; }
    PowerOff& Power() override { return power; }
    void CloseProgram() override { ++closed; }

    RecordingProgress progress;
    FakeMessageService boxes;
    FakePowerOff power;
    std::atomic<bool> abort{false};
    std::string libraryPath = ProgramDir() + "libsqx.so";
    std::function<void(int)> onPump;
    int pumps = 0;
    int closed = 0;
};

}  // namespace tf::test
