/*
 * Checks the sorts and the grouping steps that turn a list of files into groups of duplicates.
 * Records are built by hand or at random, sorted, passed through the steps inside a SearchData and
 * compared mostly by name, since the name tells which record ended where. The steps work on runs
 * of neighbours, so the tests put a work list in order before they call a keeping step. The random
 * tests use fixed seeds, so a failing round comes back on the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "app/search/grouping.h"
#include "app/search/search_observer.h"
#include "app/search/sort.h"

namespace tf {
namespace {

// Without a name the record is called by its checksum and size, so Rec("B", 2) becomes "B2"; tests
// that must tell equal records apart pass a name.
Datei Rec(const std::string& checksum, int64_t size, const std::string& name = "") {
    Datei d;
    d.Checksum = checksum;
    d.Size = size;
    d.Name = name.empty() ? checksum + std::to_string(size) : name;
    return d;
}

std::vector<std::string> Names(const std::vector<Datei>& list) {
    std::vector<std::string> out;
    for (const auto& d : list)
        out.push_back(d.Name);
    return out;
}

// A key made of the text's own bytes: equal texts give equal keys, and keys order as the texts do.
ChecksumKey Key(const std::string& text) {
    return ChecksumKey::Of(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// A record of the passes, its name in Data's arena.
FileRecord Rec(SearchData& data, const std::string& checksum, int64_t size, const std::string& name = "") {
    FileRecord r = data.Record(name.empty() ? checksum + std::to_string(size) : name, 0, size, 1, FileId{});
    r.Key = Key(checksum);
    return r;
}

// The names are looked up in data, so the list may hold only records made by that same SearchData.
std::vector<std::string> Names(const SearchData& data, const std::vector<FileRecord>& list) {
    std::vector<std::string> out;
    for (const auto& r : list)
        out.push_back(std::string(data.Name(r)));
    return out;
}

TEST(Sort, ChecksumAscendingCaseless) {
    std::vector<Datei> list{Rec("b", 1), Rec("A", 1), Rec("c", 1), Rec("B", 2)};
    // The second argument is the index of the last record, not the count: 3 for four records.
    SortByChecksum(list, 3);
    std::vector<std::string> keys;
    for (const auto& d : list)
        keys.push_back(d.Checksum);
    // "A" and "c" have no equal, so their places are certain; "b" and "B" tie when case is
    // ignored, and their order is left open here.
    EXPECT_EQ(keys[0], "A");
    EXPECT_EQ(keys[3], "c");
}

TEST(Sort, MatchesANaiveOracleOnRandomLists) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<Datei> list;
        // n can be 0, in which case the sorts get -1 as the last index and must leave the empty
        // list alone.
        const int n = static_cast<int>(rng() % 60);
        for (int i = 0; i < n; ++i)
            list.push_back(Rec(std::string(1, static_cast<char>('A' + rng() % 5)), rng() % 7, std::to_string(i)));
        auto bySize = list;
        SortBySizeDescending(bySize, n - 1);
        // The strict comparison lets equal sizes stand in any order; the exact order of ties is a
        // matter for the tests below.
        EXPECT_TRUE(std::is_sorted(bySize.begin(), bySize.end(), [](auto& a, auto& b) { return a.Size > b.Size; }));
        auto byChecksum = list;
        SortByChecksum(byChecksum, n - 1);
        EXPECT_TRUE(std::is_sorted(byChecksum.begin(), byChecksum.end(),
                                   [](auto& a, auto& b) { return a.Checksum < b.Checksum; }));
        // A list that had lost records could still be sorted, so the count is checked as well.
        EXPECT_EQ(bySize.size(), list.size());
    }
}

TEST(Sort, TieOrderIsTheShellSortsOwn) {
    // Equal keys end where this exact sequence of swaps leaves them; the tree shows that order.
    std::vector<Datei> list{Rec("X", 1, "a"), Rec("X", 1, "b"), Rec("X", 1, "c"),
                            Rec("X", 1, "d"), Rec("X", 1, "e"), Rec("X", 5, "f")};
    // The expected order is what gaps of 2 and then 1 give: with gap 2, f passes d and b, which
    // leaves a f c b e d; with gap 1 it passes a, which leaves f a c b e d.
    SortBySizeDescending(list, 5);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"f", "a", "c", "b", "e", "d"}));  // a stable sort: fabcde
}

// The sorts of the passes compare binary keys through ranks; they must leave every list, equal keys
// included, exactly as the sorts over texts leave it, since that order shows in the result tree.
TEST(Sort, KeysLeaveTheOrderTheTextsLeaveOnListsWithManyTies) {
    std::mt19937 rng(23);
    for (int round = 0; round < 120; ++round) {
        // The first 100 rounds use 0 to 199 records, the last 20 use 2000 to 4999.
        const int n = round < 100 ? static_cast<int>(rng() % 200) : 2000 + static_cast<int>(rng() % 3000);
        const int distinct = 1 + static_cast<int>(rng() % 12);
        const int shape = round % 3;  // random, ascending or descending input
        SearchData data;
        std::vector<Datei> texts;
        std::vector<FileRecord> keys;
        for (int i = 0; i < n; ++i) {
            // distinct is at most 12, so the factor is at most 11 and the sum stays within 32
            // bits; the keys differ in their first hex digit alone.
            const uint32_t crc = 0x10000000u * static_cast<uint32_t>(rng() % distinct) + 0xABCu;
            // Sizes stay between 1 and distinct in all three shapes. With n = 9 and distinct = 5
            // the ascending shape gives 1 1 2 2 3 3 4 4 5 and the descending one 5 5 4 4 3 3 2 2
            // 1.
            const int64_t size = shape == 0 ? 1 + static_cast<int64_t>(rng() % distinct)
                                            : shape == 1 ? 1 + i * distinct / (n + 1) : distinct - i * distinct / (n + 1);
            FileRecord r = data.Record(std::to_string(i), 0, size, 1, FileId{});
            r.Key = ChecksumKey::OfCrc32(crc);
            r.ConfirmedSet = static_cast<int32_t>(rng() % 3);
            keys.push_back(r);
            // Both lists are filled from the same record and so start in the same order; the name
            // is the index, which makes every swapped tie visible.
            texts.push_back(data.ToDatei(r));
        }
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(n) + " records");
        auto bySizeTexts = texts;
        auto bySizeKeys = keys;
        SortBySizeDescending(bySizeTexts, n - 1);
        // The sort over keys takes the first and the last index, both included; the one over texts
        // always starts at 0.
        SortBySizeDescending(bySizeKeys, 0, n - 1);
        ASSERT_EQ(Names(data, bySizeKeys), Names(bySizeTexts));
        // This sort starts from the lists just sorted by size, so its input already carries the
        // tie order of the first sort.
        SortByChecksum(bySizeTexts, n - 1);
        SortByChecksum(bySizeKeys, 0, n - 1);
        ASSERT_EQ(Names(data, bySizeKeys), Names(bySizeTexts));
        // A part of a list, as the run steps sort it.
        if (n > 10) {
            // Leaves out the first 3 and the last 4 records, which matches indices 3 to n - 5
            // below: for n = 12 that is 3 to 7, five records.
            auto partTexts = std::vector<Datei>(texts.begin() + 3, texts.end() - 4);
            auto partKeys = keys;
            SortByChecksum(partTexts, static_cast<int64_t>(partTexts.size()) - 1);
            SortByChecksum(partKeys, 3, n - 5);
            ASSERT_EQ(Names(data, std::vector<FileRecord>(partKeys.begin() + 3, partKeys.end() - 4)), Names(partTexts));
            // Record "0" lies before the sorted range and must not have moved.
            EXPECT_EQ(data.Name(partKeys.front()), "0");
        }
    }
}

TEST(Grouping, KeepEqualChecksumsKeepsRunsOfTwoOrMore) {
    NullSearchObserver quiet;
    SearchData data;
    data.WorkList = {Rec(data, "B", 10, "b1"), Rec(data, "A", 10, "a"), Rec(data, "B", 10, "b2")};
    // Sorting brings the two B records together; left as B, A, B they would form three runs of
    // one.
    SortByChecksum(data.WorkList, 0, 2);
    ASSERT_EQ(KeepEqualChecksums(data, quiet), StepStatus::Continue);
    EXPECT_EQ(data.ResultCount, 2);
    EXPECT_EQ(data.ResultList.size(), 2u);
    EXPECT_EQ(data.ResultList[0].Key, Key("B"));
    EXPECT_TRUE(data.WorkList.empty());
}

TEST(Grouping, EqualChecksumOfDifferentSizesIsNoDuplicate) {
    NullSearchObserver quiet;
    SearchData data;
    data.WorkList = {Rec(data, "C", 5, "x"), Rec(data, "C", 5, "y"), Rec(data, "C", 3, "z")};
    OrderChecksumRunsBySize(data);
    ASSERT_EQ(KeepEqualChecksums(data, quiet), StepStatus::Continue);
    // x and y share checksum and size; z shares the checksum alone and is dropped.
    EXPECT_EQ(Names(data, data.ResultList), (std::vector<std::string>{"x", "y"}));
    const auto groups = BuildResultGroups(
        data, {Rec(data, "C", 5, "x"), Rec(data, "C", 5, "y"), Rec(data, "C", 3, "z"), Rec(data, "C", 3, "w")});
    EXPECT_EQ(groups.size(), 2u);
}

TEST(Grouping, KeepEqualSizes) {
    NullSearchObserver quiet;
    SearchData data;
    data.WorkList = {Rec(data, "", 30, "s30"), Rec(data, "", 20, "a20"), Rec(data, "", 20, "b20"), Rec(data, "", 10, "a10"),
                     Rec(data, "", 10, "b10"), Rec(data, "", 10, "c10"), Rec(data, "", 0, "z1"), Rec(data, "", 0, "z2")};
    // The list is already in descending order of size, so equal sizes are neighbours.
    ASSERT_EQ(KeepEqualSizes(data, quiet), StepStatus::Continue);
    // The kept records stay in WorkList but come out in reverse, smallest size first. s30 has no
    // partner, and z1 and z2 are dropped although their sizes agree, because they are empty.
    EXPECT_EQ(Names(data, data.WorkList), (std::vector<std::string>{"c10", "b10", "a10", "b20", "a20"}));
    EXPECT_EQ(data.FileCount, 5);
}

TEST(Grouping, OrderChecksumRunsKeepsTheLastSingleRun) {
    SearchData data;
    data.WorkList = {Rec(data, "A", 1, "a1"), Rec(data, "A", 9, "a9"), Rec(data, "B", 3, "b")};
    OrderChecksumRunsBySize(data);
    // Within checksum A the larger file moves ahead. The B run is ended by the end of the list
    // instead of by another checksum, and must still be there.
    EXPECT_EQ(Names(data, data.WorkList), (std::vector<std::string>{"a9", "a1", "b"}));
}

TEST(Grouping, ResultOrderLargestGroupFirstThenChecksum) {
    SearchData data;
    const int64_t mb = 1048576;
    data.ResultList = {Rec(data, "AA", 2 * mb, "small1"), Rec(data, "AA", 2 * mb, "small2"), Rec(data, "ZZ", 5 * mb, "big1"),
                       Rec(data, "ZZ", 5 * mb, "big2"), Rec(data, "BB", 2 * mb, "mid1"), Rec(data, "BB", 2 * mb, "mid2")};
    // ZZ goes first because its files are the largest; AA and BB tie at 2 MB, so the checksum
    // decides between them.
    OrderResultBySizeAndChecksum(data);
    const auto groups = BuildResultGroups(data, data.ResultList);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].Checksum, Key("ZZ").Text());
    EXPECT_EQ(groups[1].Checksum, Key("AA").Text());
    EXPECT_EQ(groups[2].Checksum, Key("BB").Text());
}

TEST(Grouping, AgreesWithAllPairsOracle) {
    // Every file whose (checksum, size) occurs twice or more is kept, and nothing else.
    std::mt19937 rng(11);
    NullSearchObserver quiet;
    for (int round = 0; round < 100; ++round) {
        SearchData data;
        std::map<std::pair<std::string, int64_t>, int> counts;
        const int n = static_cast<int>(rng() % 80);
        for (int i = 0; i < n; ++i) {
            // Six checksums and four sizes make 24 possible pairs for up to 79 files, so both
            // single files and larger groups turn up.
            auto r = Rec(data, std::string(1, static_cast<char>('A' + rng() % 6)), 1 + rng() % 4, std::to_string(i));
            ++counts[{r.Key.Text(), r.Size}];
            data.WorkList.push_back(r);
        }
        SortByChecksum(data.WorkList, 0, static_cast<int64_t>(data.WorkList.size()) - 1);
        // Must follow the sort by checksum, since it orders sizes inside each run of equal
        // checksums; after it, equal pairs are neighbours.
        OrderChecksumRunsBySize(data);
        ASSERT_EQ(KeepEqualChecksums(data, quiet), StepStatus::Continue);
        size_t expected = 0;
        for (const auto& [key, c] : counts)
            if (c >= 2)
                expected += static_cast<size_t>(c);
        EXPECT_EQ(data.ResultList.size(), expected);
        OrderResultBySizeAndChecksum(data);
        std::set<std::pair<std::string, int64_t>> seen;
        for (const auto& g : BuildResultGroups(data, data.ResultList)) {
            EXPECT_GE(g.Files.size(), 2u);
            // The insert fails if a checksum and size pair has already been seen, which would mean
            // that its files were spread over two groups.
            EXPECT_TRUE(seen.insert({g.Checksum, g.Files[0].Size}).second) << "a group split in two";
        }
    }
}

TEST(Grouping, EscInsideAKeepingStepAborts) {
    struct Esc : NullSearchObserver {
        SearchData* data = nullptr;
        // Acts as a user who presses Esc the moment the step lets events through.
        void Pump() override { data->AbortFlag = true; }
    } esc;
    SearchData data;
    esc.data = &data;
    data.WorkList = {Rec(data, "A", 1), Rec(data, "A", 1)};
    // Even with two matching records the step has to pump and then look at the flag before it
    // finishes.
    EXPECT_EQ(KeepEqualChecksums(data, esc), StepStatus::Aborted);
}

}  // namespace
}  // namespace tf
