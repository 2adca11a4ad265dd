#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/trash.h"

namespace tf::test {

// A trash that is a folder of the test: taken files are moved there (never replacing one);
// refused ones stay where they are.
class FakeTrash final : public Trash {
public:
    explicit FakeTrash(std::string folder) : folder_(std::move(folder)) {}

    std::set<std::string> refuse;    // paths the trash does not take
    std::vector<std::string> taken;  // original paths, in order

    bool MoveToTrash(const std::string& path, std::string& error) override;
    // Where a taken file went.
    std::string InTrash(size_t index) const { return folder_ + std::to_string(index) + ".trashed"; }

private:
    std::string folder_;  // with a trailing "/"
};

}  // namespace tf::test
