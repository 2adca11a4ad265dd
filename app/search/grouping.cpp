#include "app/search/grouping.h"

#include "app/search/search_observer.h"
#include "app/search/sort.h"

namespace tf {

namespace {

bool SameGroup(const Datei& a, const Datei& b) {
    return a.Checksum == b.Checksum && a.Size == b.Size && a.ConfirmedSet == b.ConfirmedSet;
}

int64_t LastIndex(const std::vector<Datei>& list) { return static_cast<int64_t>(list.size()) - 1; }

// The bar steps and window events run every 2,000 records; Esc there ends the search.
bool PulseAborted(SearchData& data, SearchObserver& observer, int64_t i) {
    if (i % 2000 != 0)
        return false;
    observer.ProgressStep(2000);
    observer.Pump();
    return data.AbortFlag;
}

}  // namespace

StepStatus KeepEqualChecksums(SearchData& data, SearchObserver& observer) {
    observer.SetStaticFile({});
    data.AbortFlag = false;
    data.ResultCount = 0;
    data.ResultList.clear();
    const auto& work = data.WorkList;
    observer.ProgressReset(static_cast<int64_t>(work.size()));
    bool pairOpen = true;
    for (size_t i = 0; i < work.size(); ++i) {
        if (PulseAborted(data, observer, static_cast<int64_t>(i)))
            return StepStatus::Aborted;
        if (i == 0)
            continue;
        if (!SameGroup(work[i], work[i - 1])) {
            pairOpen = true;
        } else if (pairOpen) {
            data.ResultList.push_back(work[i - 1]);
            data.ResultList.push_back(work[i]);
            pairOpen = false;
        } else {
            data.ResultList.push_back(work[i]);
        }
    }
    data.ResultCount = static_cast<int32_t>(data.ResultList.size());
    data.WorkList.clear();
    return StepStatus::Continue;
}

StepStatus KeepEqualSizes(SearchData& data, SearchObserver& observer) {
    auto& work = data.WorkList;
    observer.SetStaticFile({});
    data.AbortFlag = false;
    observer.ProgressReset(static_cast<int64_t>(work.size()));
    std::vector<Datei> kept;
    kept.reserve(work.size());
    const int64_t last = LastIndex(work);
    int64_t prevSize = last >= 0 ? work[static_cast<size_t>(last)].Size : 0;
    bool pairOpen = true;
    for (int64_t i = last; i >= 0; --i) {
        if (PulseAborted(data, observer, i))
            return StepStatus::Aborted;
        if (i == last)
            continue;
        const auto& record = work[static_cast<size_t>(i)];
        if (record.Size == 0)
            continue;
        if (record.Size != prevSize) {
            prevSize = record.Size;
            pairOpen = true;
        } else if (pairOpen) {
            kept.push_back(work[static_cast<size_t>(i + 1)]);
            kept.push_back(record);
            pairOpen = false;
        } else {
            kept.push_back(record);
        }
    }
    work = std::move(kept);
    data.FileCount = static_cast<int32_t>(work.size());
    return StepStatus::Continue;
}

void OrderChecksumRunsBySize(SearchData& data) {
    auto& work = data.WorkList;
    if (work.empty())
        return;
    auto& out = data.SortTemp;
    out.clear();
    out.reserve(work.size());
    std::vector<Datei> run;
    auto flush = [&] {
        SortBySizeDescending(run, LastIndex(run));
        for (auto& r : run)
            out.push_back(std::move(r));
        run.clear();
    };
    for (auto& record : work) {
        if (!run.empty() && record.Checksum != run.front().Checksum)
            flush();
        run.push_back(std::move(record));
    }
    flush();
    work.swap(out);
    out.clear();
}

void OrderResultBySizeAndChecksum(SearchData& data) {
    auto& list = data.ResultList;
    if (list.empty())
        return;
    SortBySizeDescending(list, LastIndex(list));
    auto& out = data.SortTemp;
    out.clear();
    out.reserve(list.size());
    std::vector<Datei> run;
    auto flush = [&] {
        SortByChecksum(run, LastIndex(run));
        for (auto& r : run)
            out.push_back(std::move(r));
        run.clear();
    };
    for (auto& record : list) {
        if (!run.empty() && record.Size != run.front().Size)
            flush();
        run.push_back(std::move(record));
    }
    flush();
    list.swap(out);
    out.clear();
}

std::vector<ResultGroup> BuildResultGroups(const std::vector<Datei>& resultList) {
    std::vector<ResultGroup> groups;
    const Datei* prev = nullptr;
    for (const auto& record : resultList) {
        if (record.Size <= 0)
            continue;
        if (!prev || !SameGroup(record, *prev))
            groups.push_back(ResultGroup{record.Checksum, {}});
        groups.back().Files.push_back(record);
        prev = &record;
    }
    return groups;
}

}  // namespace tf
