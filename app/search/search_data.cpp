#include "app/search/search_data.h"

#include <chrono>

namespace tf {

void SearchData::Clear(int64_t nowTick) {
    WorkList.clear();
    ResultList.clear();
    SortTemp.clear();
    Folders.Reset();
    PathCounts.clear();
    SeenFolders.clear();
    LastSeenFolder.clear();
    FileCount = 0;
    SizedFileCount = 0;
    TotalBytes = 0;
    PathBytes = 0;
    PreCountTotal = 0;
    FolderEstimate = 1;
    CurrentFolder.clear();
    SearchStartTick = nowTick;
    LastTick = nowTick;
    AbortFlag = false;
}

int64_t TickCount() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace tf
