#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "results/result_tree.h"

namespace tf {

// The list of reference folders: the folders whose files are the ones to keep.
inline constexpr const char* kReferenceListFile = "reference.dat";

// One folder a line; CRLF or LF line ends; empty lines are left out.
std::vector<std::string> ParseReferenceList(std::string_view text);
// Every line followed by CRLF.
std::string ReferenceListText(const std::vector<std::string>& folders);

// The list from ProgramFolder or DataFolder: the one saved last when both hold it (so that a list
// saved into the data folder because the program folder could not be written is the one read back).
// Nothing when neither holds a readable list.
std::optional<std::vector<std::string>> LoadReferenceList(const std::string& programFolder,
                                                          const std::string& dataFolder);
// Writes the list atomically into ProgramFolder, or into DataFolder when that fails. Gives the full
// path written; empty when neither could be written.
std::string SaveReferenceList(const std::string& programFolder, const std::string& dataFolder,
                              const std::vector<std::string>& folders);

// Folder (with its trailing "/") lies in one of the reference folders or below it: a prefix test
// with each entry taken with a trailing "/", byte for byte. Empty entries never match.
bool InReferenceFolder(const std::string& folder, const std::vector<std::string>& references);

enum class CompareOutcome { Done, Stopped };

// Sets the check boxes of the whole tree from the reference folders, group by group: in a group
// with a candidate inside a reference folder those candidates are unchecked and every other
// candidate is checked; in a group without one every candidate is unchecked. Files already handled
// keep their state. Progress is called with the number of nodes visited at every 100th node and
// stops the run when it answers false; groups finished so far keep their new states, the group
// being visited stays as it was. A tree replaced meanwhile stops the run too.
CompareOutcome CompareWithReferenceFolders(ResultTree& tree, const std::vector<std::string>& references,
                                           const std::function<bool(int64_t visited)>& progress);

}  // namespace tf
