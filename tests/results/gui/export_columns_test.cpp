/*
 * Sets up a tree view with moved, resized and hidden header sections and checks that
 * ExportColumnsOf lists the visible ones from left to right.
 */
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <gtest/gtest.h>

#include "results/gui/export_columns.h"

namespace tf {
namespace {

TEST(ExportColumns, VisibleColumnsInTheOrderShown) {
    QStandardItemModel model(0, 4);
    model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Gr\u00F6sse"), QStringLiteral("Pfad"),
                                     QStringLiteral("Datum")});
    QTreeView view;
    view.setModel(&model);
    view.header()->setStretchLastSection(false);
    for (int i = 0; i < 4; ++i)
        view.header()->resizeSection(i, 100 + i);
    // The sections now stand as 2, 0, 1, 3. Hiding 3 leaves three columns, and since widths were
    // set by model index, the first one is 102 wide.
    view.header()->moveSection(2, 0);  // the folder shown first
    view.header()->hideSection(3);

    const std::vector<ExportColumn> columns = ExportColumnsOf(view);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].Index, 2);
    EXPECT_EQ(columns[0].Caption, "Pfad");
    EXPECT_EQ(columns[0].Width, 102);
    EXPECT_EQ(columns[1].Index, 0);
    EXPECT_EQ(columns[2].Caption, "Gr\u00F6sse");
    EXPECT_EQ(columns[2].Align, ColumnAlign::Right);
}

}  // namespace
}  // namespace tf
