/*
 * Narrows the list of found files to those that share a size or a checksum, then orders and groups
 * what is left. Each pass compares a record with its neighbours, so equal records must already lie
 * side by side; the ordering functions bring that about. The two Keep functions work on WorkList,
 * poll for an abort as they go, and the checksum one moves its survivors to ResultList.
 */
#include "app/search/grouping.h"

#include <algorithm>

#include "app/search/search_observer.h"
#include "app/search/sort.h"

namespace tf {

namespace {

// ConfirmedSet counts as well: records of equal checksum and size still part when it differs.
bool SameGroup(const FileRecord& a, const FileRecord& b) {
    return a.Key == b.Key && a.Size == b.Size && a.ConfirmedSet == b.ConfirmedSet;
}

// The bar steps and window events run every 2,000 records; Esc there ends the search.
bool PulseAborted(SearchData& data, SearchObserver& observer, int64_t i) {
    if (i % 2000 != 0)
        return false;
    observer.ProgressStep(2000);
    observer.Pump();
    return data.AbortFlag;
}

// Each run of neighbours that Same puts together, sorted by Sort(list, first, last).
template <typename Same, typename Sort>
void SortRuns(std::vector<FileRecord>& list, Same same, Sort sort) {
    size_t start = 0;
    for (size_t i = 1; i <= list.size(); ++i) {
        // The position past the end closes the last run, and testing it first keeps list[i] in
        // range. Keys A A B give sort(0, 1) and then sort(2, 2), as the last index is inclusive.
        if (i == list.size() || !same(list[i], list[start])) {
            sort(list, static_cast<int64_t>(start), static_cast<int64_t>(i) - 1);
            start = i;
        }
    }
}

}  // namespace

StepStatus KeepEqualChecksums(SearchData& data, SearchObserver& observer) {
    observer.SetStaticFile({});
    data.AbortFlag = false;
    data.ResultCount = 0;
    data.ResultList = {};
    auto& work = data.WorkList;
    // An abort from here on returns with ResultList empty and WorkList possibly compacted in part.
    observer.ProgressReset(static_cast<int64_t>(work.size()));
    // The runs are kept in place, in list order, and the list then becomes the result list.
    size_t kept = 0;
    // True until the current run has its first pair; that pair stores two records, later members
    // one each. Keys A A A B C C keep 3 records, skip B and end with 5.
    bool pairOpen = true;
    for (size_t i = 0; i < work.size(); ++i) {
        if (PulseAborted(data, observer, static_cast<int64_t>(i)))
            return StepStatus::Aborted;
        if (i == 0)
            continue;
        if (!SameGroup(work[i], work[i - 1])) {
            pairOpen = true;
        } else if (pairOpen) {
            const FileRecord previous = work[i - 1];
            // The write position never passes the read position, so no record is overwritten
            // before it has been compared.
            work[kept++] = previous;
            work[kept++] = work[i];
            pairOpen = false;
        } else {
            work[kept++] = work[i];
        }
    }
    work.resize(kept);
    work.shrink_to_fit();
    data.ResultList = std::move(work);
    data.ResultCount = static_cast<int32_t>(data.ResultList.size());
    data.WorkList = {};
    return StepStatus::Continue;
}

StepStatus KeepEqualSizes(SearchData& data, SearchObserver& observer) {
    auto& work = data.WorkList;
    observer.SetStaticFile({});
    data.AbortFlag = false;
    observer.ProgressReset(static_cast<int64_t>(work.size()));
    // Walked from the end, the kept records come out in the reverse of list order: they are marked,
    // moved to the front in list order and the front is then reversed.
    std::vector<bool> keep(work.size(), false);
    const int64_t last = static_cast<int64_t>(work.size()) - 1;
    int64_t prevSize = last >= 0 ? work[static_cast<size_t>(last)].Size : 0;
    bool pairOpen = true;
    for (int64_t i = last; i >= 0; --i) {
        // Nothing has been moved yet, so an abort here leaves WorkList as it was.
        if (PulseAborted(data, observer, i))
            return StepStatus::Aborted;
        if (i == last)
            continue;
        const auto& record = work[static_cast<size_t>(i)];
        // Empty files are never kept, however many there are.
        if (record.Size == 0)
            continue;
        if (record.Size != prevSize) {
            prevSize = record.Size;
            pairOpen = true;
        } else if (pairOpen) {
            // Sizes 9 9 5 3 3 0 mark both 3s and both 9s; the list ends as 3 3 9 9, smallest
            // first.
            keep[static_cast<size_t>(i + 1)] = true;
            keep[static_cast<size_t>(i)] = true;
            pairOpen = false;
        } else {
            keep[static_cast<size_t>(i)] = true;
        }
    }
    size_t count = 0;
    for (size_t i = 0; i < work.size(); ++i)
        if (keep[i])
            work[count++] = work[i];
    work.resize(count);
    std::reverse(work.begin(), work.end());
    data.FileCount = static_cast<int32_t>(work.size());
    return StepStatus::Continue;
}

// Expects WorkList ordered by checksum. Sizes 7 5 7 under one checksum become 7 7 5, so that the
// neighbour test in KeepEqualChecksums can see the two 7s.
void OrderChecksumRunsBySize(SearchData& data) {
    SortRuns(
        data.WorkList, [](const FileRecord& a, const FileRecord& b) { return a.Key == b.Key; },
        [](std::vector<FileRecord>& list, int64_t first, int64_t last) { SortBySizeDescending(list, first, last); });
}

void OrderResultBySizeAndChecksum(SearchData& data) {
    auto& list = data.ResultList;
    SortBySizeDescending(list, 0, static_cast<int64_t>(list.size()) - 1);
    // Runs are found by size, so the sort by size has to come first.
    SortRuns(
        list, [](const FileRecord& a, const FileRecord& b) { return a.Size == b.Size; },
        [](std::vector<FileRecord>& l, int64_t first, int64_t last) { SortByChecksum(l, first, last); });
}

std::vector<ResultGroup> BuildResultGroups(const SearchData& data, const std::vector<FileRecord>& list) {
    std::vector<ResultGroup> groups;
    const FileRecord* prev = nullptr;
    for (const auto& record : list) {
        if (record.Size <= 0)
            continue;
        // A skipped empty file does not become prev, so it cannot split a group. The first record
        // kept opens a group, which back() below relies on.
        if (!prev || !SameGroup(record, *prev))
            groups.push_back(ResultGroup{record.Key.Text(), {}});
        groups.back().Files.push_back(data.ToDatei(record));
        prev = &record;
    }
    return groups;
}

}  // namespace tf
