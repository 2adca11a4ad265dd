/*
 * Reads .xls workbooks through freexl and offers the active sheet to a table view. Open collects
 * the sheet names and selects the first sheet; SelectSheet then sets the row and column counts
 * that bound each cell access. The model keeps no cells of its own: it passes each request to the
 * workbook, which must outlive it. After another sheet is selected, Reload makes the views ask
 * again.
 */
#include "viewer/workbook.h"

#include <freexl.h>
#include <sys/stat.h>

namespace pellucor {

Workbook::~Workbook() {
    if (handle_)
        freexl_close(handle_);
}

bool Workbook::Open(const std::string& path) {
    // freexl reads with blocking calls: a fifo or a device is refused before it is opened.
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const void* handle = nullptr;
    // freexl may have set the handle even though opening failed, so it is released here.
    if (freexl_open(path.c_str(), &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        return false;
    }
    unsigned int count = 0;
    // Sheet numbers are passed to freexl as unsigned short, so a count above 0xFFFF could not be
    // addressed. Up to this point the handle is local and has to be closed by hand; afterwards the
    // destructor does it.
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count == 0 || count > 0xFFFF) {
        freexl_close(handle);
        return false;
    }
    handle_ = handle;
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        const bool named = freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) == FREEXL_OK && name;
        // A sheet whose name cannot be read is called by its position: index 2 becomes "3". names_
        // thus keeps one entry per sheet, which SheetCount relies on.
        names_.push_back(named ? QString::fromUtf8(name) : QString::number(i + 1));
    }
    return SelectSheet(0);
}

QString Workbook::SheetName(int index) const {
    return index >= 0 && index < SheetCount() ? names_[static_cast<size_t>(index)] : QString();
}

bool Workbook::SelectSheet(int index) {
    if (!handle_ || index < 0 || index >= SheetCount())
        return false;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle_, &rows, &columns) != FREEXL_OK) {
        // After a failure no sheet is active and the counts are 0, so cell requests give empty
        // results and not those of the former sheet.
        active_ = -1;
        rows_ = columns_ = 0;
        return false;
    }
    active_ = index;
    // A row count beyond the format's 65536 rows comes from a damaged file.
    rows_ = static_cast<int>(std::min(rows, 65536u));
    columns_ = columns;
    return true;
}

QString Workbook::CellText(int row, int column) const {
    if (!handle_ || active_ < 0 || row < 0 || column < 0 || row >= rows_ || column >= columns_)
        return {};
    FreeXL_CellValue cell{};
    if (freexl_get_cell_value(handle_, static_cast<unsigned int>(row), static_cast<unsigned short>(column), &cell) !=
        FREEXL_OK)
        return {};
    switch (cell.type) {
        case FREEXL_CELL_INT: return QString::number(cell.value.int_value);
        // Fifteen significant digits hide the rounding of binary fractions: 0.1 + 0.2 appears as
        // 0.3.
        case FREEXL_CELL_DOUBLE: return QString::number(cell.value.double_value, 'g', 15);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        // freexl delivers dates and times as text, so they are shown like strings.
        case FREEXL_CELL_TIME: return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
        default: return {};
    }
}

// Dates and times do not count as numbers here, so the model aligns them to the left.
bool Workbook::IsNumber(int row, int column) const {
    if (!handle_ || active_ < 0 || row < 0 || column < 0 || row >= rows_ || column >= columns_)
        return false;
    FreeXL_CellValue cell{};
    return freexl_get_cell_value(handle_, static_cast<unsigned int>(row), static_cast<unsigned short>(column), &cell) ==
               FREEXL_OK &&
           (cell.type == FREEXL_CELL_INT || cell.type == FREEXL_CELL_DOUBLE);
}

QString ColumnCaption(int column) {
    QString caption;
    // There is no digit for zero, hence the c - 1 in each step. Column 27 starts with c = 28: 27 %
    // 26 = 1 gives "B", 27 / 26 = 1 gives "A" in front, so "AB".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        caption.prepend(QChar(u'A' + (c - 1) % 26));
    return caption;
}

void WorkbookModel::Reload() {
    beginResetModel();
    endResetModel();
}

// A table has no children: for a valid parent, Qt expects 0 rows and columns.
int WorkbookModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : workbook_.Rows(); }

int WorkbookModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : workbook_.Columns();
}

QVariant WorkbookModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return workbook_.CellText(index.row(), index.column());
    // Numbers stand on the right, as a spreadsheet shows them.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (workbook_.IsNumber(index.row(), index.column()) ? Qt::AlignRight
                                                                                                      : Qt::AlignLeft));
    return {};
}

QVariant WorkbookModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    return orientation == Qt::Horizontal ? ColumnCaption(section) : QString::number(section + 1);
}

}  // namespace pellucor
