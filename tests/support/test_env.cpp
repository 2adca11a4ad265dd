/*
 * Gives the tests temporary folders, whole-file reading and writing, a way to run programs and a
 * user environment of their own. IsolateUserFolders builds on TempDir and changes the environment
 * of the whole process, which programs started later by RunProgram inherit.
 */
#include "test_env.h"

#include <QProcess>
#include <QStringList>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "platform/file_reader.h"

namespace tf::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tftest-XXXXXX").string();
    // mkdtemp replaces the six X in the buffer itself, so the pattern holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& relative, const std::string& content) const {
    const auto full = path_ / relative;
    std::filesystem::create_directories(full.parent_path());
    WriteFile(full.string(), content);
    return full.string();
}

std::string FileText(const std::string& path) {
    std::string text;
    return ReadWholeFileText(path, text) ? text : "<unreadable>";
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

int RunProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& workingFolder,
               std::string* output, std::string* errors) {
    // Cleared first, so that a run that fails to start or to end leaves no text of an earlier run
    // behind.
    for (std::string* text : {output, errors})
        if (text)
            text->clear();
    QProcess process;
    QStringList args;
    for (const std::string& a : arguments)
        args << QString::fromStdString(a);
    if (!workingFolder.empty())
        process.setWorkingDirectory(QString::fromStdString(workingFolder));
    // Without a place for the errors they join the standard output, in the order the program's
    // writes arrive.
    process.setProcessChannelMode(errors ? QProcess::SeparateChannels : QProcess::MergedChannels);
    process.start(QString::fromStdString(program), args);
    if (!process.waitForStarted(30000))
        return -1;
    // The program sees the end of its input at once; one that reads standard input would otherwise
    // wait until the time runs out.
    process.closeWriteChannel();
    // On this early return the QProcess destructor kills the program that is still running.
    if (!process.waitForFinished(120000))
        return -2;
    if (output)
        *output = process.readAllStandardOutput().toStdString();
    if (errors)
        *errors = process.readAllStandardError().toStdString();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -3;
}

void MakeExecutable(const std::string& path) {
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

std::string SourceDir() {
    const char* v = std::getenv("TF_SOURCE_DIR");
    // A variable set to the empty string counts as not set.
    return v && *v ? v : TF_SOURCE_DIR_DEFAULT;
}

std::string ProgramDir() {
    const char* v = std::getenv("TF_PROGRAM_DIR");
    return v && *v ? v : TF_PROGRAM_DIR_DEFAULT;
}

void IsolateUserFolders() {
    // Being static, the folder is made on the first call only, and later calls set the same paths
    // again.
    static TempDir home;  // lives for the whole test run
    const std::string h = home.path().string();
    std::filesystem::create_directories(home.path() / "Documents");
    setenv("HOME", h.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (h + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (h + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (h + "/.cache").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (h + "/Documents").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", h.c_str(), 1);
    setenv("TANDRIFLEX_NO_POWEROFF", "1", 1);
}

}  // namespace tf::test
