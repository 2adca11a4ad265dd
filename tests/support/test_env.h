#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tf::test {

// A fresh temporary folder, removed again when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as the engine writes folders: with a trailing "/".
    std::string folder() const { return path_.string() + "/"; }
    // Writes a file below the folder (creating its folders) and gives its full path.
    std::string write(const std::string& relative, const std::string& content) const;

private:
    std::filesystem::path path_;
};

// The whole file, or "<unreadable>" when it cannot be read, so that a missing file never passes
// for an empty one.
std::string FileText(const std::string& path);
// Writes Content as the whole file, in place when it exists (so it keeps its inode); its folder
// must exist.
void WriteFile(const std::string& path, const std::string& content);
// Runs Program (looked up on the PATH when it names no folder) with Arguments and waits for it:
// its exit code; -1 when it did not start, -2 when it did not end within two minutes, -3 when it
// crashed. Output receives its standard output, with its standard error unless Errors is given
// to receive that apart.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workingFolder = {}, std::string* output = nullptr, std::string* errors = nullptr);
// Gives the owner every right and the group read and run rights.
void MakeExecutable(const std::string& path);

// The source tree and the program folder of the build, for tests that read shipped files.
std::string SourceDir();
std::string ProgramDir();

// Points HOME and the XDG folders at one temporary folder for the whole run.
void IsolateUserFolders();

}  // namespace tf::test
