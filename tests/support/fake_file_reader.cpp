/*
 * Hands a stored string to the consumer block by block, up to maxBytes, and ends early with false
 * or an exception when a failure point is reached.
 */
#include "fake_file_reader.h"

#include <algorithm>
#include <stdexcept>

namespace tf::test {

bool FakeFileReader::ReadFile(const std::string& path, std::uint64_t maxBytes, const Consumer& consume) {
    ++Calls;
    const auto it = Files.find(path);
    if (it == Files.end())
        return false;
    const std::string& content = it->second;
    const std::uint64_t end = std::min<std::uint64_t>(content.size(), maxBytes);
    std::uint64_t pos = 0;
    for (;;) {
        // A BlockSize of 0 counts as 1, since the loop would otherwise never advance.
        std::uint64_t stop = std::min<std::uint64_t>(end, pos + std::max<std::size_t>(BlockSize, 1));
        // With 10000 bytes, blocks of 4096 and FailAfter 5000, the consumer gets 4096 and then 904
        // bytes before the failure. A point beyond the end is not reached, so that read succeeds.
        const bool failHere = FailAfter && *FailAfter <= stop;
        if (failHere)
            stop = *FailAfter;
        // An empty file succeeds without a call to the consumer.
        if (stop > pos)
            consume(reinterpret_cast<const unsigned char*>(content.data()) + pos, static_cast<std::size_t>(stop - pos));
        pos = stop;
        if (failHere) {
            if (FailureKind == Failure::Exception)
                throw std::runtime_error("fake read failure");
            return false;
        }
        if (pos >= end)
            return true;
    }
}

}  // namespace tf::test
