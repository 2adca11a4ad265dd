#pragma once
// Recovery data beside an archive: PAR2 files made and checked by the par2 tool.
#include <functional>
#include <string>
#include <vector>

namespace sqx {

enum class ToolEnd { Succeeded, Failed, Missing, Stopped };

// Runs Program (looked up on PATH) with Arguments, no shell, in Folder, with no input and its
// output discarded. KeepGoing is asked about every tenth of a second; false ends the program.
ToolEnd RunTool(const std::vector<std::string>& arguments, const std::string& folder,
                const std::function<bool()>& keepGoing);

bool HasRecoveryFiles(const std::string& archivePath);
void RemoveRecoveryFiles(const std::string& archivePath);

// Writes Percent of recovery data for the archive beside it; removes what it wrote when it did not succeed.
ToolEnd CreateRecovery(const std::string& archivePath, int percent, const std::function<bool()>& keepGoing);
// Checks the archive against its recovery files.
ToolEnd VerifyRecovery(const std::string& archivePath, const std::function<bool()>& keepGoing);

}  // namespace sqx
