/*
 * Turns the header of a tree view into export columns, from the first shown to the last, or into
 * an empty list without a header or model.
 */
#include "results/gui/export_columns.h"

#include <QHeaderView>
#include <QTreeView>

namespace tf {

std::vector<ExportColumn> ExportColumnsOf(const QTreeView& view) {
    std::vector<ExportColumn> columns;
    const QHeaderView* header = view.header();
    const QAbstractItemModel* model = view.model();
    if (!header || !model)
        return columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || header->isSectionHidden(logical))
            continue;
        ExportColumn c;
        // The model's column, not the place on screen: with column 2 moved to the front, the first
        // entry has Index 2.
        c.Index = logical;
        c.Caption = model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
        c.Width = header->sectionSize(logical);
        c.Align = logical == 1 ? ColumnAlign::Right : ColumnAlign::Left;
        columns.push_back(std::move(c));
    }
    return columns;
}

}  // namespace tf
