#pragma once
#include <vector>

#include "results/export/export_snapshot.h"

class QTreeView;

namespace tf {

// The visible columns of a result tree view in the order shown, with their captions and widths.
// Column 1 (the size) is right-aligned, as the tree shows it.
std::vector<ExportColumn> ExportColumnsOf(const QTreeView& view);

}  // namespace tf
