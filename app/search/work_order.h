#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/search/records.h"

namespace tf {

// The order in which the workers of a pass take a list: the files of one folder together, so that
// each folder is opened about once per window of the list, in chunks of a few files or a few
// megabytes; a big file makes a chunk of its own, so that it never holds back the files after it.
struct WorkOrder {
    std::vector<uint32_t> Order, ChunkStarts;
};

// The folder order holds within windows of the list only: the search thread takes the values in
// list order, and so moves on, with its progress, window by window instead of only at the end.
inline size_t FolderOrderWindow(size_t count) { return std::max<size_t>(4096, count / 64); }

template <typename Weight>
WorkOrder FolderOrder(const std::vector<FileRecord>& list, Weight weight) {
    constexpr size_t kChunkFiles = 32;
    constexpr int64_t kChunkBytes = 4 << 20;
    WorkOrder w;
    if (list.empty() || list.size() > UINT32_MAX)
        return w;
    int32_t folders = 0;
    for (const auto& r : list)
        folders = std::max(folders, r.FolderIndex + 1);
    std::vector<uint32_t> start(static_cast<size_t>(folders) + 1, 0);
    for (const auto& r : list)
        ++start[static_cast<size_t>(std::max(r.FolderIndex, 0)) + 1];
    for (size_t f = 1; f < start.size(); ++f)
        start[f] += start[f - 1];
    std::vector<uint32_t> byFolder(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        byFolder[start[static_cast<size_t>(std::max(list[i].FolderIndex, 0))]++] = static_cast<uint32_t>(i);
    const size_t window = FolderOrderWindow(list.size());
    std::vector<size_t> next((list.size() + window - 1) / window);
    for (size_t v = 0; v < next.size(); ++v)
        next[v] = v * window;
    w.Order.resize(list.size());
    for (const uint32_t i : byFolder)
        w.Order[next[i / window]++] = i;
    size_t files = kChunkFiles;
    int64_t bytes = 0;
    for (size_t k = 0; k < w.Order.size(); ++k) {
        const int64_t b = weight(list[w.Order[k]]);
        if (files >= kChunkFiles || bytes + b > kChunkBytes || k % window == 0) {
            w.ChunkStarts.push_back(static_cast<uint32_t>(k));
            files = 0;
            bytes = 0;
        }
        ++files;
        bytes += b;
    }
    return w;
}

}  // namespace tf
