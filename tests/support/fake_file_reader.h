#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/file_reader.h"

namespace tf::test {

// Serves files from memory in blocks of BlockSize bytes and can fail part-way through a file.
class FakeFileReader final : public FileReader {
public:
    enum class Failure { ReadError, Exception };

    std::map<std::string, std::string> Files;  // path -> content; other paths cannot be opened
    std::size_t BlockSize = 4096;
    // When set, the read fails once this many bytes of a file were handed over.
    std::optional<std::uint64_t> FailAfter;
    Failure FailureKind = Failure::ReadError;
    int Calls = 0;

    bool ReadFile(const std::string& path, std::uint64_t maxBytes, const Consumer& consume) override;
};

}  // namespace tf::test
