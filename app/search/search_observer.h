#pragma once
#include <cstdint>
#include <string>

namespace tf {

struct SearchResult;

enum class MessageKind { Warning = 0, Error = 1, Information = 2, Confirmation = 3 };

// What a running search tells the windows. The main window implements it; tests record it.
// Every member has a do-nothing default so that a headless run needs no windows.
class SearchObserver {
public:
    virtual ~SearchObserver() = default;

    // One line of the running report: its text id ("ID5000", or empty for lines without one) and its
    // simple-HTML text as shown.
    virtual void ReportLine(const std::string& id, const std::string& html) { (void)id; (void)html; }
    // Progress panel.
    virtual void ProgressReset(int64_t maximum) { (void)maximum; }
    virtual void ProgressPosition(int64_t position) { (void)position; }
    virtual void ProgressStep(int64_t step) { (void)step; }
    virtual void SetStaticFile(const std::string& path) { (void)path; }
    virtual void SetStaticCalc(const std::string& text) { (void)text; }
    virtual void SetSizeLabel(const std::string& text) { (void)text; }
    virtual void SetTimeLabel(const std::string& text) { (void)text; }
    // Lets window events run (Esc raises the abort flag there).
    virtual void Pump() {}
    // An OK box of the given kind.
    virtual void ShowMessage(MessageKind kind, const std::string& text) { (void)kind; (void)text; }
    virtual void SetButtonsBusy(bool busy) { (void)busy; }
    // Fills the result window's tree from the ordered groups and shows it centred over the main window.
    virtual void PresentResult(const SearchResult& result) { (void)result; }
    // The automatic export run over the result just presented.
    virtual void AutoExport() {}
    virtual void WriteNothingFoundLog() {}
    // Closes the main window at the end of an unattended run.
    virtual void CloseMainWindow() {}
};

}  // namespace tf
