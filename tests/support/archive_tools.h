#pragma once
#include <map>
#include <string>

namespace tf::test {

// The independent readers the archive tests check against: each gives the tool's exit code, as
// RunProgram (test_env.h) does.
// Unpacks with bsdtar into Folder (a password for AES entries when given).
int ExtractWithBsdtar(const std::string& archive, const std::string& folder, const std::string& password = {});
// "unzip -t": 0 when every entry's CRC is right.
int TestWithUnzip(const std::string& archive);
// Every regular file below Folder by its path relative to it, with its contents.
std::map<std::string, std::string> ReadTree(const std::string& folder);

}  // namespace tf::test
