#pragma once
#include <string>
#include <vector>

namespace tf {

// The process log of this run, banner included: kept in memory, each text mirrored to standard
// error, saved at a regular close. The banner's third line carries the CRLF of the empty line after it.
std::vector<std::string>& ProcessLog();

// "dd.mm.yyyy" + " " + the long time + " : ", from one reading of the clock.
std::string ProcessLogPrefix();
// Adds the banner when the log is still empty, then ProcessLogPrefix() + Text. Never fails.
void WriteProcessLog(const std::string& text);
// The same for a zero-terminated text (null counts as empty); its banner title sits one blank further right.
void WriteProcessLogPChar(const char* text);
// Writes the whole log with CRLF line ends, replacing the file; false when it could not be written.
bool SaveProcessLog(const std::string& fileName);

}  // namespace tf
