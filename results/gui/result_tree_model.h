#pragma once
#include <QAbstractItemModel>
#include <QFont>
#include <QIcon>
#include <array>
#include <functional>

#include "results/result_tree.h"
#include "results/tree_cells.h"

namespace tf {

// The result tree as the view sees it. Reads the node store and copies nothing; the store's
// change reports become one reset or one dataChanged per changed range.
class ResultTreeModel final : public QAbstractItemModel, private ResultTreeListener {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResultTreeModel)

public:
    explicit ResultTreeModel(ResultTree& tree, QObject* parent = nullptr);
    ~ResultTreeModel() override;

    ResultTree& Tree() { return tree_; }
    NodeRef RefOf(const QModelIndex& index) const;
    QModelIndex IndexOf(NodeRef ref, int column = 0) const;

    void SetCaption(int column, const QString& caption);
    QString Caption(int column) const;
    // Read at every paint of a folder cell.
    void SetFolderMarks(FolderMarks marks) { marks_ = std::move(marks); }
    void SetSystemImage(const QIcon& icon) { systemImage_ = icon; }
    // The tree's font, which bold cells take in bold.
    void SetBaseFont(const QFont& font) { baseFont_ = font; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A click on a check box: stores the state and reports it as checkedByUser.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void checkedByUser(const QModelIndex& index);

private:
    void TreeAboutToReset() override;
    void TreeReset() override;
    void RowsChanged(int32_t parent, int32_t first, int32_t last) override;

    ResultTree& tree_;
    std::array<QString, ResultColumnCount> captions_;
    FolderMarks marks_;
    QIcon systemImage_;
    QFont baseFont_;
    bool resetting_ = false;
};

}  // namespace tf
