#pragma once
#include <memory>

#include "app/command_line.h"
#include "app/job/job_settings.h"
#include "app/search/grouping.h"

namespace tf {

class THauptform;
class PowerOff;
class PowerStatus;
class ScreenSaver;
class Search;

// The program: creates every window once, in order, and wires them to each other.
class ProgramBlock {
public:
    ProgramBlock(const CommandLine& commandLine, PowerOff& powerOff, PowerStatus& power, ScreenSaver& screenSaver);
    ~ProgramBlock();
    ProgramBlock(const ProgramBlock&) = delete;
    ProgramBlock& operator=(const ProgramBlock&) = delete;

    THauptform& MainWindow() { return *main_; }
    void Show();
    // Runs a search over the current job with the main window as its observer.
    void RunSearch();
    JobSettings& Job() { return job_; }
    std::shared_ptr<const SearchResult> LastResult() const { return lastResult_; }

private:
    PowerStatus& power_;
    ScreenSaver& screenSaver_;
    std::unique_ptr<THauptform> main_;
    JobSettings job_;
    Search* running_ = nullptr;
    std::shared_ptr<const SearchResult> lastResult_;
};

}  // namespace tf
