#pragma once
#include <cstdint>
#include <string>

#include "app/search/report_line.h"

namespace tf {

enum class MessageKind { Warning = 0, Error = 1, Information = 2, Confirmation = 3 };

// What a running search tells the main window: report lines, the progress panel and its busy state,
// window events, and the boxes it asks for. The main window implements it; tests record it;
// NullSearchObserver serves a run without windows.
class SearchObserver {
public:
    virtual ~SearchObserver() = default;

    virtual void Report(const ReportLine& line) = 0;
    // Progress panel.
    virtual void ProgressReset(int64_t maximum) = 0;
    virtual void ProgressPosition(int64_t position) = 0;
    virtual void ProgressStep(int64_t step) = 0;
    virtual void SetStaticFile(const std::string& path) = 0;
    virtual void SetStaticCalc(const std::string& text) = 0;
    virtual void SetSizeLabel(const std::string& text) = 0;
    virtual void SetTimeLabel(const std::string& text) = 0;
    // The buttons that would start other work, disabled while the search runs.
    virtual void SetButtonsBusy(bool busy) = 0;
    // Lets window events run (Esc raises the abort flag there).
    virtual void Pump() = 0;
    // An OK box of the given kind.
    virtual void ShowMessage(MessageKind kind, const std::string& text) = 0;
};

// An observer that shows nothing and answers every box at once.
class NullSearchObserver : public SearchObserver {
public:
    void Report(const ReportLine&) override {}
    void ProgressReset(int64_t) override {}
    void ProgressPosition(int64_t) override {}
    void ProgressStep(int64_t) override {}
    void SetStaticFile(const std::string&) override {}
    void SetStaticCalc(const std::string&) override {}
    void SetSizeLabel(const std::string&) override {}
    void SetTimeLabel(const std::string&) override {}
    void SetButtonsBusy(bool) override {}
    void Pump() override {}
    void ShowMessage(MessageKind, const std::string&) override {}
};

}  // namespace tf
