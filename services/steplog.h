#pragma once
#include <cstdint>
#include <string>

namespace tf {

// The step log: a trace of numbered steps that shows where the program was when it failed.
struct StepLogState {
    bool StepLogOn = false;   // set once per run from the "Steplog" preference
    std::string StepLogFile;  // ExportFolder + "_Steplog.log"
    std::string LastStep;     // the last line written, for crash reports
};

StepLogState& StepLog();

// S with blanks in front up to 10 characters; longer names stay whole.
std::string PadUnitName(const std::string& s);
// The line as written, without its line end: the date-time text, the unit name right-aligned in 10,
// the step number right-aligned in 5, then "data:" and the text ("data: -" for the text "-").
std::string FormatStepLogLine(const std::string& dateTime, const std::string& unitName, int32_t step,
                              const std::string& data);
// When the step log is on: builds the line with the current short date and long time, keeps it in
// LastStep and appends it with CRLF to StepLogFile. A file that cannot be written loses the line;
// the caller never learns of it.
void WriteStepLog(const std::string& unitName, int32_t step, const std::string& data);

}  // namespace tf
