/*
 * Keeps the progress panel current without updating it for every file. The step functions test a
 * running count against a cadence that grows with it, and only on a multiple pass time, count and
 * sizes from SearchData to the observer.
 */
#include "app/search/progress.h"

#include <cstdio>

#include "app/search/search_observer.h"
#include "services/language.h"
#include "services/size64.h"

namespace tf {

std::string SecondsToHMS(int64_t seconds) {
    // A negative time gives an empty text. Hours are not wrapped into days: 90061 seconds give
    // "25:01:01".
    if (seconds < 0)
        return {};
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>((seconds % 3600) / 60), static_cast<long long>(seconds % 60));
    return buffer;
}

int64_t ScanCadence(int64_t count) {
    // The limits are inclusive: 1000 still updates at every file, while after 1001 the next update
    // comes at 1010.
    return count <= 1000 ? 1 : count <= 10000 ? 10 : count <= 50000 ? 50 : 100;
}
int64_t ChecksumCadence(int64_t count) { return count <= 5000 ? 20 : count <= 30000 ? 50 : 200; }
int64_t CountCadence(int64_t count) { return count <= 5000 ? 100 : count <= 30000 ? 200 : 1000; }

void ShowElapsedTime(SearchData& data, SearchObserver& observer) {
    // The tick is stored because the closing report computes the total time from LastTick.
    data.LastTick = TickCount();
    observer.SetTimeLabel(SecondsToHMS((data.LastTick - data.SearchStartTick) / 1000));
}

namespace {
void StepPanel(SearchData& data, SearchObserver& observer, int64_t cadence, int64_t shown) {
    ShowElapsedTime(data, observer);
    observer.SetStaticCalc(SizeToText(shown));
    observer.SetSizeLabel(LangText("ID5016") + " " + SizeToMBText(data.PathBytes) + " / " + data.PathTotalText + " MB");
    // One update stands for cadence files, so the bar advances by that many.
    observer.ProgressStep(cadence);
}
}  // namespace

void StepProgressScan(SearchData& data, SearchObserver& observer) {
    const int64_t cadence = ScanCadence(data.FileCount);
    if (data.FileCount % cadence == 0)
        StepPanel(data, observer, cadence, data.FileCount);
}

void StepProgressChecksum(SearchData& data, SearchObserver& observer, int64_t count) {
    const int64_t cadence = ChecksumCadence(count);
    // Zero is a multiple too, so an index counted from 0 updates at its first file.
    if (count % cadence == 0)
        StepPanel(data, observer, cadence, count);
}

void StepProgressCompare(SearchData& data, SearchObserver& observer, int64_t index) {
    const int64_t cadence = ScanCadence(index);
    if (index % cadence != 0)
        return;
    ShowElapsedTime(data, observer);
    observer.Pump();
    observer.ProgressStep(cadence);
    observer.SetStaticCalc(SizeToText(index));
}

void ShowCountAndFile(SearchObserver& observer, int64_t count, const std::string& path) {
    if (count % CountCadence(count) != 0)
        return;
    observer.SetStaticCalc(SizeToText(count));
    observer.SetStaticFile(path);
}

}  // namespace tf
