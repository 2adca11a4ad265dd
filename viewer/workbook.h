#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <string>
#include <vector>

namespace pellucor {

// An .xls workbook read through freexl; cells are read from the active sheet when asked for.
class Workbook {
public:
    Workbook() = default;
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // False for a file that is missing, no regular file, damaged, encrypted or no workbook.
    bool Open(const std::string& path);
    bool IsOpen() const { return handle_ != nullptr; }
    int SheetCount() const { return static_cast<int>(names_.size()); }
    QString SheetName(int index) const;
    // 0-based; false when the sheet cannot be read.
    bool SelectSheet(int index);
    int ActiveSheet() const { return active_; }
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    QString CellText(int row, int column) const;
    bool IsNumber(int row, int column) const;

private:
    const void* handle_ = nullptr;
    std::vector<QString> names_;
    int active_ = -1;
    int rows_ = 0;
    int columns_ = 0;
};

// The active sheet of a workbook as a table: column captions A, B, ..., row captions 1, 2, ....
class WorkbookModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorkbookModel)

public:
    explicit WorkbookModel(Workbook& workbook, QObject* parent = nullptr)
        : QAbstractTableModel(parent), workbook_(workbook) {}

    // Call after the workbook's active sheet changed.
    void Reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Workbook& workbook_;
};

// "A" for 0, "Z" for 25, "AA" for 26.
QString ColumnCaption(int column);

}  // namespace pellucor
