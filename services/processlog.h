#pragma once
#include <string>
#include <vector>

namespace tf {

// The process log of this run: kept in memory, mirrored to standard error, saved at a regular close.
std::vector<std::string>& ProcessLog();

// "dd.mm.yyyy" + " " + the long time + " : ".
std::string ProcessLogPrefix();
void WriteProcessLog(const std::string& text);
// The same for a zero-terminated text; its banner title sits one blank further right.
void WriteProcessLogPChar(const char* text);
// Writes the whole log with CRLF line ends, replacing the file; false when it could not be written.
bool SaveProcessLog(const std::string& fileName);

}  // namespace tf
