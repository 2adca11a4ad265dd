#include "app/search/sort.h"

#include <utility>

namespace tf {

namespace {

// Compares after upper-casing each byte (ASCII).
int CompareCaseless(const std::string& a, const std::string& b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <typename OutOfOrder>
void ShellSort(std::vector<Datei>& list, int64_t last, OutOfOrder outOfOrder) {
    if (last < 1 || last >= static_cast<int64_t>(list.size()))
        return;
    // A list of two would get no pass at all from last / 2; it gets the final pass of one.
    for (int64_t gap = last == 1 ? 1 : last / 2; gap > 0; gap /= 2) {
        for (int64_t i = 0; i <= last - gap; ++i) {
            int64_t j = i;
            while (outOfOrder(list[static_cast<size_t>(j)], list[static_cast<size_t>(j + gap)])) {
                std::swap(list[static_cast<size_t>(j)], list[static_cast<size_t>(j + gap)]);
                j = j - gap < 0 ? 0 : j - gap;
            }
        }
    }
}

}  // namespace

void SortByChecksum(std::vector<Datei>& list, int64_t last) {
    ShellSort(list, last, [](const Datei& a, const Datei& b) {
        const int order = CompareCaseless(a.Checksum, b.Checksum);
        return order > 0 || (order == 0 && a.ConfirmedSet > b.ConfirmedSet);
    });
}

void SortBySizeDescending(std::vector<Datei>& list, int64_t last) {
    ShellSort(list, last, [](const Datei& a, const Datei& b) { return b.Size > a.Size; });
}

bool IndexListContains(const std::vector<int32_t>& list, int64_t last, int32_t value) {
    for (int64_t i = 0; i <= last && i < static_cast<int64_t>(list.size()); ++i)
        if (list[static_cast<size_t>(i)] == value)
            return true;
    return false;
}

}  // namespace tf
