/*
 * Swaps the global step log state for a fresh one that writes into a temporary folder, and puts
 * the saved state back at the end.
 */
#include "step_log_capture.h"

#include <regex>

#include "platform/file_reader.h"

namespace tf::test {

StepLogCapture::StepLogCapture() : saved_(StepLog()) {
    StepLog() = StepLogState{};
    StepLog().StepLogOn = true;
    StepLog().StepLogFile = dir_.folder() + "_Steplog.log";
}

StepLogCapture::~StepLogCapture() { StepLog() = saved_; }

std::vector<std::string> StepLogCapture::Entries() const {
    std::string text;
    std::vector<std::string> entries;
    if (!ReadWholeFileText(StepLog().StepLogFile, text))
        return entries;
    // Blanks after an opening bracket are dropped: "[ prefdlg] , [ 6612] , data:abc" becomes
    // "prefdlg 6612 abc". The text ends at the line break.
    static const std::regex line(R"(\[ *([^\]]*)\] , \[ *(-?[0-9]+)\] , data:([^\r\n]*))");
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it)
        entries.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str());
    return entries;
}

}  // namespace tf::test
