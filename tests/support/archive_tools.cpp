#include "archive_tools.h"

#include <QProcess>
#include <QStringList>
#include <filesystem>

#include "test_env.h"

namespace tf::test {

int RunProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& workingFolder,
               std::string* output) {
    QProcess process;
    QStringList args;
    for (const std::string& a : arguments)
        args << QString::fromStdString(a);
    if (!workingFolder.empty())
        process.setWorkingDirectory(QString::fromStdString(workingFolder));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromStdString(program), args);
    if (!process.waitForStarted(30000))
        return -1;
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        return -2;
    if (output)
        *output = process.readAll().toStdString();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -3;
}

int ExtractWithBsdtar(const std::string& archive, const std::string& folder, const std::string& password) {
    std::filesystem::create_directories(folder);
    std::vector<std::string> args{"-x", "-f", archive, "-C", folder};
    if (!password.empty())
        args.insert(args.begin(), {"--passphrase", password});
    return RunProgram("bsdtar", args);
}

int TestWithUnzip(const std::string& archive) { return RunProgram("unzip", {"-t", "-qq", archive}); }

std::map<std::string, std::string> ReadTree(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file())
            files[std::filesystem::relative(it->path(), folder).string()] = FileText(it->path().string());
    return files;
}

}  // namespace tf::test
