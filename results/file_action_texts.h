#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "results/file_actions.h"

namespace tf {

// Why a file was left, in the language (1 German, else English), e.g. "changed since the search".
std::string FileFailureText(FileFailure failure, int language);
// The reason, the system's error and the name a wipe left the file under.
std::string FailureReason(const FailedFile& failure, int language);
// The path as shown, ": " and the reason.
std::string FailureLine(const FailedFile& failure, int language);
// One line per failure; more than MaxLines go into Details instead, and the text gives their number.
std::string FailureList(const std::vector<FailedFile>& failures, int language, size_t maxLines, std::string& details);
// A path as the windows show it (bytes that are no UTF-8 become replacement characters).
std::string ShownPath(const std::string& path);

// The closing text of a run that did not handle all its Total files or ended early: how many were
// handled (with the bytes when Bytes), why it ended, and the files left with their reasons (up to 10
// in the text, more in Details).
std::string UnfinishedRunText(const ActionReport& report, size_t total, int language, bool bytes, std::string& details);
// The run went to its end and left no file it was asked to handle.
bool RunComplete(const ActionReport& report);

}  // namespace tf
