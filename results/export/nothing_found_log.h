#pragma once
#include <string>
#include <vector>

namespace tf {

// The short report of a search that found no duplicates: "Nothing found on " + the date stamp +
// ".log" in ExportFolder, naming the job file and the search paths (CR LF lines). Gives the file's
// full name, or empty when it could not be written (nothing else is reported).
std::string WriteNothingFoundLog(const std::string& exportFolder, const std::string& jobFile,
                                 const std::vector<std::string>& searchPaths, bool germanLocale);

}  // namespace tf
