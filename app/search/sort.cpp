#include "app/search/sort.h"

#include <algorithm>
#include <numeric>
#include <tuple>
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

// Items 0..Last of List in the Shell sort's exact sequence of swaps.
template <typename T, typename OutOfOrder>
void ShellSort(T* list, int64_t last, OutOfOrder outOfOrder) {
    if (last < 1)
        return;
    // A list of two would get no pass at all from last / 2; it gets the final pass of one.
    for (int64_t gap = last == 1 ? 1 : last / 2; gap > 0; gap /= 2) {
        for (int64_t i = 0; i <= last - gap; ++i) {
            int64_t j = i;
            while (outOfOrder(list[j], list[j + gap])) {
                std::swap(list[j], list[j + gap]);
                j = j - gap < 0 ? 0 : j - gap;
            }
        }
    }
}

// Short parts are sorted in place; longer ones through their ranks.
constexpr int64_t kDirectSort = 32;

// Sorts List[First..Last] by the keys that KeyOf gives (ascending; a key is a plain value with <
// and ==): the Shell sort over ranks, where equal keys share a rank, so that every comparison comes
// out as over the records. The keys are taken once, side by side, so that ranking reads no record.
template <typename KeyOf>
void SortRecords(std::vector<FileRecord>& list, int64_t first, int64_t last, KeyOf keyOf) {
    if (first < 0 || last >= static_cast<int64_t>(list.size()) || last - first < 1)
        return;
    FileRecord* part = list.data() + first;
    const int64_t n = last - first + 1;
    bool sorted = true;
    for (int64_t i = 1; i < n && sorted; ++i)
        sorted = !(keyOf(part[i]) < keyOf(part[i - 1]));
    if (sorted)
        return;  // no pair is out of order, so the Shell sort would swap nothing
    if (n <= kDirectSort) {
        ShellSort(part, n - 1, [&](const FileRecord& a, const FileRecord& b) { return keyOf(b) < keyOf(a); });
        return;
    }
    using Key = decltype(keyOf(part[0]));
    std::vector<std::pair<Key, uint32_t>> byKey(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i)
        byKey[static_cast<size_t>(i)] = {keyOf(part[i]), static_cast<uint32_t>(i)};
    std::sort(byKey.begin(), byKey.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Rank in the high half, position in the low half.
    std::vector<uint64_t> keyed(static_cast<size_t>(n));
    uint64_t rank = 0;
    for (size_t k = 0; k < byKey.size(); ++k) {
        if (k > 0 && !(byKey[k - 1].first == byKey[k].first))
            ++rank;
        keyed[byKey[k].second] = (rank << 32) | byKey[k].second;
    }
    byKey = {};
    ShellSort(keyed.data(), n - 1, [](uint64_t a, uint64_t b) { return (a >> 32) > (b >> 32); });
    // Position K receives the record that was at the low half of keyed[K], following each cycle once.
    std::vector<bool> placed(static_cast<size_t>(n), false);
    for (int64_t start = 0; start < n; ++start) {
        if (placed[static_cast<size_t>(start)])
            continue;
        const FileRecord held = part[start];
        int64_t j = start;
        for (;;) {
            placed[static_cast<size_t>(j)] = true;
            const int64_t from = static_cast<int64_t>(keyed[static_cast<size_t>(j)] & 0xFFFFFFFFu);
            if (from == start) {
                part[j] = held;
                break;
            }
            part[j] = part[from];
            j = from;
        }
    }
}

// A checksum key with the byte-by-byte set as three big-endian words and two numbers, ordered as
// the key and then the set.
struct ChecksumOrder {
    uint64_t A, B;
    uint32_t C;
    uint32_t Length;
    int32_t Set;
    bool operator<(const ChecksumOrder& o) const {
        return std::tie(A, B, C, Length, Set) < std::tie(o.A, o.B, o.C, o.Length, o.Set);
    }
    bool operator==(const ChecksumOrder& o) const = default;
};

uint64_t BigEndian(const unsigned char* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

ChecksumOrder OrderOf(const FileRecord& r) {
    const unsigned char* b = r.Key.Bytes.data();
    return {BigEndian(b, 8), BigEndian(b + 8, 8), static_cast<uint32_t>(BigEndian(b + 16, 4)), r.Key.Length,
            r.ConfirmedSet};
}

}  // namespace

void SortByChecksum(std::vector<Datei>& list, int64_t last) {
    if (last >= static_cast<int64_t>(list.size()))
        return;
    ShellSort(list.data(), last, [](const Datei& a, const Datei& b) {
        const int order = CompareCaseless(a.Checksum, b.Checksum);
        return order > 0 || (order == 0 && a.ConfirmedSet > b.ConfirmedSet);
    });
}

void SortBySizeDescending(std::vector<Datei>& list, int64_t last) {
    if (last >= static_cast<int64_t>(list.size()))
        return;
    ShellSort(list.data(), last, [](const Datei& a, const Datei& b) { return b.Size > a.Size; });
}

void SortByChecksum(std::vector<FileRecord>& list, int64_t first, int64_t last) {
    SortRecords(list, first, last, OrderOf);
}

void SortBySizeDescending(std::vector<FileRecord>& list, int64_t first, int64_t last) {
    // Largest first: the negated size ascending (sizes are never the smallest 64-bit number).
    SortRecords(list, first, last, [](const FileRecord& r) { return -r.Size; });
}

bool IndexListContains(const std::vector<int32_t>& list, int64_t last, int32_t value) {
    for (int64_t i = 0; i <= last && i < static_cast<int64_t>(list.size()); ++i)
        if (list[static_cast<size_t>(i)] == value)
            return true;
    return false;
}

}  // namespace tf
