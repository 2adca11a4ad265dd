#include "app/search/work_order.h"

#include <gtest/gtest.h>
#include <random>

namespace tf {
namespace {

// The workers' order over a list of 10,000 files in 300 folders: the folder order inside each
// window of the list, every file once, no chunk across a window, a big file alone in its chunk.
TEST(WorkOrder, KeepsAFolderTogetherWithinEachWindowOfTheList) {
    std::mt19937 random(3);
    std::vector<FileRecord> list(10000);
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].FolderIndex = static_cast<int32_t>(random() % 300);
        list[i].Size = i == 5000 ? (64 << 20) : 1000;
    }
    const WorkOrder w = FolderOrder(list, [](const FileRecord& r) { return r.Size; });
    const size_t window = FolderOrderWindow(list.size());
    ASSERT_LT(window, list.size());
    ASSERT_EQ(w.Order.size(), list.size());
    std::vector<bool> seen(list.size());
    for (size_t k = 0; k < w.Order.size(); ++k) {
        const uint32_t i = w.Order[k];
        ASSERT_FALSE(seen[i]);
        seen[i] = true;
        EXPECT_EQ(i / window, k / window) << "item " << i << " at " << k;
        if (k % window != 0) {
            const uint32_t before = w.Order[k - 1];
            EXPECT_TRUE(list[before].FolderIndex < list[i].FolderIndex ||
                        (list[before].FolderIndex == list[i].FolderIndex && before < i));
        }
    }
    std::vector<uint32_t> starts = w.ChunkStarts;
    starts.push_back(static_cast<uint32_t>(list.size()));
    for (size_t c = 0; c + 1 < starts.size(); ++c) {
        EXPECT_EQ(starts[c] / window, (starts[c + 1] - 1) / window) << "chunk " << c;
        EXPECT_LE(starts[c + 1] - starts[c], 32u);
        for (uint32_t k = starts[c]; k < starts[c + 1]; ++k) {
            if (w.Order[k] == 5000) {
                EXPECT_EQ(starts[c + 1] - starts[c], 1u) << "the big file shares its chunk";
            }
        }
    }
}

}  // namespace
}  // namespace tf
