/*
 * Runs bsdtar and unzip as separate programs and reads an unpacked folder back into a map, so that
 * a test can compare it with what was packed.
 */
#include "archive_tools.h"

#include <filesystem>
#include <vector>

#include "test_env.h"

namespace tf::test {

int ExtractWithBsdtar(const std::string& archive, const std::string& folder, const std::string& password) {
    std::filesystem::create_directories(folder);
    std::vector<std::string> args{"-x", "-f", archive, "-C", folder};
    // An empty password adds neither the option nor its value.
    if (!password.empty())
        args.insert(args.begin(), {"--passphrase", password});
    return RunProgram("bsdtar", args);
}

int TestWithUnzip(const std::string& archive) { return RunProgram("unzip", {"-t", "-qq", archive}); }

std::map<std::string, std::string> ReadTree(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty map instead of an exception, and an
    // error while advancing ends the walk early.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file())
            files[std::filesystem::relative(it->path(), folder).string()] = FileText(it->path().string());
    return files;
}

}  // namespace tf::test
