#include "app/search/search_data.h"

#include <chrono>

#include "services/steplog.h"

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
    UnreadableFiles = 0;
    TotalBytes = 0;
    PathBytes = 0;
    PreCountTotal = 0;
    FolderEstimate = 1;
    CurrentFolder.clear();
    SearchStartTick = nowTick;
    LastTick = nowTick;
    AbortFlag = false;
}

void NoteUnreadableFile(SearchData& data, const std::string& path) {
    if (data.AbortFlag)
        return;
    ++data.UnreadableFiles;
    WriteStepLog("search", 109, "File not readable: " + path);
}

int64_t TickCount() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace tf
