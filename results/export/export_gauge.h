#pragma once

namespace tf {

// A progress bar of the export dialog as a writer drives it, and the window events it lets run.
class ExportGauge {
public:
    virtual ~ExportGauge() = default;
    virtual void Setup(int position, int step, int maximum) { (void)position, (void)step, (void)maximum; }
    virtual void StepIt() {}
    virtual void SetPosition(int position) { (void)position; }
    // Lets pending window events run (the writers that keep the window responsive call it).
    virtual void Pump() {}
};

// For a writer run without a window.
inline ExportGauge& NoGauge() {
    static ExportGauge gauge;
    return gauge;
}

}  // namespace tf
