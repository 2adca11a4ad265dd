/*
 * Tests the records a search keeps: the table that gives each folder path a number, the reset of
 * the search data, and the text and megabyte forms of sizes. File records name their folder by its
 * slot in the table, so a slot must keep its path and its number while the table grows.
 */
#include <gtest/gtest.h>

#include "app/search/folder_table.h"
#include "app/search/search_data.h"
#include "services/size64.h"

namespace tf {
namespace {

TEST(FolderTable, LookupIsExactAndCaseSensitive) {
    FolderTable table;
    table.Reset(1);
    EXPECT_EQ(table.RegisterFolder("/data/Photos/"), 0);
    EXPECT_EQ(table.RegisterFolder("/data/photos/"), 1);
    EXPECT_EQ(table.RegisterFolder("/data/Photos/"), 0);  // known folders keep their slot
    EXPECT_EQ(table.FolderIndexOf("/data/Photos/"), 0);
    EXPECT_EQ(table.FolderIndexOf("/DATA/PHOTOS/"), -1);
    EXPECT_EQ(table.FolderIndexOf("/data/Photos"), -1);
    EXPECT_EQ(table.FolderIndexOf(""), -1);  // an empty slot never matches
    EXPECT_EQ(table.FolderCount(), 2);
}

TEST(FolderTable, GrowsPastItsEstimateAndKeepsIndexEqualToSlot) {
    FolderTable table;
    table.Reset(2);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(table.RegisterFolder("/f/" + std::to_string(i) + "/"), i);
    // Length counts the slots, used or not, and unused ones must carry their own number as well.
    for (int i = 0; i < table.Length(); ++i)
        EXPECT_EQ(table.Slots()[i].Index, i);
    EXPECT_EQ(table.FolderIndexOf("/f/999/"), 999);
}

TEST(FolderTable, PathOutsideTheTableIsNoFolder) {
    FolderTable table;
    table.Reset(4);
    table.RegisterFolder("/a/");
    EXPECT_EQ(table.FolderPath(0).value_or("?"), "/a/");
    EXPECT_FALSE(table.FolderPath(-1).has_value());
    EXPECT_FALSE(table.FolderPath(1).has_value());  // unused slot
    EXPECT_FALSE(table.FolderPath(4).has_value());
    // An index far beyond the table must be refused by a range check; the lookup must not grow the
    // table to reach it.
    EXPECT_FALSE(table.FolderPath(1 << 30).has_value());
}

TEST(FolderTable, SetSlotRefusesTakenSlotsAndPaths) {
    FolderTable table;
    EXPECT_TRUE(table.SetSlot(3, "/x/"));
    EXPECT_FALSE(table.SetSlot(3, "/y/"));
    // Slot 1 is free, but "/x/" already has slot 3. A path in two slots would make its lookup
    // ambiguous.
    EXPECT_FALSE(table.SetSlot(1, "/x/"));
    // The count is the highest used slot plus one: slot 3 gives 4, although slots 0 to 2 are
    // empty.
    EXPECT_EQ(table.FolderCount(), 4);
    EXPECT_EQ(table.FolderIndexOf("/x/"), 3);
}

TEST(SearchData, ClearKeepsResultCount) {
    SearchData data;
    data.WorkList.resize(3);
    data.ResultCount = 7;
    data.FolderEstimate = 9;
    data.Folders.RegisterFolder("/a/");
    data.AbortFlag = true;
    data.Clear(42);
    EXPECT_TRUE(data.WorkList.empty());
    EXPECT_EQ(data.ResultCount, 7);
    // Clear puts the estimate back to 1, not to 0.
    EXPECT_EQ(data.FolderEstimate, 1);
    EXPECT_EQ(data.Folders.FolderCount(), 0);
    EXPECT_EQ(data.SearchStartTick, 42);
    EXPECT_FALSE(data.AbortFlag);
}

TEST(Size64, Texts) {
    struct Case { int64_t value; const char* text; } cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1.000"}, {1234567, "1.234.567"},
        {-1234, "-1.234"}, {INT64_MIN, "-9.223.372.036.854.775.808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SizeToText(c.value, '.'), c.text);
    }
    EXPECT_EQ(BytesToMB(1048575), 0);
    EXPECT_EQ(BytesToMB(1048576), 1);
    EXPECT_EQ(BytesToMB(INT64_MAX), 0);  // does not fit 32 bits
    // The value is 3,072 whole megabytes and 5 bytes; the division drops the 5 bytes.
    EXPECT_EQ(SizeToText(BytesToMB(3LL * 1048576 * 1024 + 5), ','), "3,072");
    EXPECT_TRUE(SizeFitsIn32Bits(4294967295LL));
    EXPECT_FALSE(SizeFitsIn32Bits(4294967296LL));
    EXPECT_TRUE(SizeFitsIn32Bits(-1));
}

}  // namespace
}  // namespace tf
