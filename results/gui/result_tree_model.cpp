/*
 * Translates between Qt model indexes and the group and file positions of a node store that it
 * observes. The internal id of an index tells its level and, for a file, the row of its group, so
 * no node pointer is kept that a change of the store could leave dangling. While painting, the
 * view calls data(), which looks the node up afresh and takes text and look from the cell
 * functions. A user's tick passes the gate in flags(), goes through setData() into the store and
 * is signalled. Changes of the store come back through the listener methods. The store has to
 * outlive the model, whose destructor still calls it.
 */
#include "results/gui/result_tree_model.h"

#include <QColor>
#include <QFile>
#include <QFont>

#include "services/format_settings.h"
#include "services/gui/path_text.h"
#include "services/steplog.h"

namespace tf {

namespace {

// An index carries a marker bit and its row on the top level, and its parent's row below it,
// scrambled by an odd multiplier. The view keeps a persistent index (hashed by row and id) for every
// expanded node; ids in plain sequence would give runs of equal hashes that crowd the hash table.
constexpr quintptr kTopLevelBit = quintptr(1) << 63;
constexpr quintptr kIdMask = kTopLevelBit - 1;
constexpr quintptr kScramble = 0x9E3779B97F4A7C15ull;
// An odd number is its own inverse in the lowest 3 bits, because an odd square leaves 1 modulo 8.
// The rounds raise that to 6, 12, 24, 48 and 96 bits, so five cover all 64 and the sixth is spare.
// An even argument has no inverse here.
constexpr quintptr Inverse(quintptr odd) {
    quintptr x = odd;  // Newton's iteration doubles the correct low bits each round
    for (int i = 0; i < 6; ++i)
        x *= 2 - odd * x;
    return x;
}
constexpr quintptr kUnscramble = Inverse(kScramble);
static_assert(sizeof(quintptr) == 8 && kScramble * kUnscramble == 1);

constexpr quintptr TopId(int row) { return kTopLevelBit | static_cast<quintptr>(row); }
constexpr quintptr ChildId(int parentRow) { return (static_cast<quintptr>(parentRow) * kScramble) & kIdMask; }
// ChildId cuts bit 63 off the product, yet the row comes back whole, because the low 63 bits of a
// product depend only on the low 63 bits of its factors. Parent row 1 gives the id
// 0x1E3779B97F4A7C15, which times kUnscramble is 1 again below bit 63.
constexpr int ParentRowOf(quintptr id) { return static_cast<int>((id * kUnscramble) & kIdMask); }
constexpr bool IsTop(const QModelIndex& index) { return (index.internalId() & kTopLevelBit) != 0; }


QColor ColorOf(CellColor color) {
    switch (color) {
    case CellColor::Navy:
        return QColor(0, 0, 128);
    case CellColor::Red:
        return QColor(255, 0, 0);
    case CellColor::Black:
        break;
    }
    return QColor(0, 0, 0);
}

}  // namespace

ResultTreeModel::ResultTreeModel(ResultTree& tree, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree), marks_(MountTable(), std::string()) {
    tree_.SetListener(this);
}

ResultTreeModel::~ResultTreeModel() { tree_.SetListener(nullptr); }

NodeRef ResultTreeModel::RefOf(const QModelIndex& index) const {
    // An index of another model, such as a proxy, would carry an id that means nothing here, so it
    // counts as no node.
    if (!index.isValid() || index.model() != this)
        return kNoNode;
    if (IsTop(index))
        return NodeRef{index.row(), -1};
    return NodeRef{ParentRowOf(index.internalId()), index.row()};
}

QModelIndex ResultTreeModel::IndexOf(NodeRef ref, int column) const {
    // The lookup doubles as the range check: a reference that names no node yields an invalid
    // index.
    if (!tree_.Node(ref))
        return {};
    if (ref.File < 0)
        return createIndex(ref.Group, column, TopId(ref.Group));
    return createIndex(ref.File, column, ChildId(ref.Group));
}

void ResultTreeModel::SetCaption(int column, const QString& caption) {
    if (column < 0 || column >= ResultColumnCount)
        return;
    captions_[static_cast<size_t>(column)] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString ResultTreeModel::Caption(int column) const {
    return column >= 0 && column < ResultColumnCount ? captions_[static_cast<size_t>(column)] : QString();
}

QModelIndex ResultTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= ResultColumnCount)
        return {};
    if (!parent.isValid())
        return row < tree_.GroupCount() ? createIndex(row, column, TopId(row)) : QModelIndex();
    // Only a group can be a parent; a file as parent yields an invalid index, which keeps the tree
    // at two levels.
    if (!IsTop(parent) || row >= tree_.ChildCount(parent.row()))
        return {};
    return createIndex(row, column, ChildId(parent.row()));
}

QModelIndex ResultTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || IsTop(child))
        return {};
    const int row = ParentRowOf(child.internalId());
    return createIndex(row, 0, TopId(row));
}

int ResultTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return tree_.GroupCount();
    // By Qt convention only the cells of column 0 have children, so the other columns of a group
    // report none.
    if (parent.column() != 0 || !IsTop(parent))
        return 0;
    return tree_.ChildCount(parent.row());
}

int ResultTreeModel::columnCount(const QModelIndex& parent) const {
    (void)parent;
    return ResultColumnCount;
}

QVariant ResultTreeModel::data(const QModelIndex& index, int role) const {
    const NodeRef ref = RefOf(index);
    const TreeNode* node = tree_.Node(ref);
    if (!node)
        return {};
    const int column = index.column();
    try {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return PathText(CellText(tree_, ref, column, CurrentFormat()));
        case Qt::CheckStateRole:
            if (column != ColName || node->CheckType != kCheckTypeCheckBox)
                return {};
            // The ticked test has to come first: kChecked and the value above it show as ticked,
            // and only then are the rest split into empty (up to 1) and partial.
            if (node->CheckState == kChecked || node->CheckState == kChecked + 1)
                return Qt::Checked;
            return node->CheckState <= 1 ? Qt::Unchecked : Qt::PartiallyChecked;
        case Qt::TextAlignmentRole:
            return column == ColSize ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole: {
            // A handled file is drawn greyed; it stays selectable so it can still be looked at.
            if (node->Disabled())
                return QColor(128, 128, 128);
            const bool protectionOn = tree_.Facts().FolderProtection;
            return ColorOf(CellLookOf(tree_, ref, column, protectionOn, marks_).Color);
        }
        case Qt::FontRole: {
            const bool protectionOn = tree_.Facts().FolderProtection;
            if (!CellLookOf(tree_, ref, column, protectionOn, marks_).Bold)
                return {};
            QFont font = baseFont_;
            font.setBold(true);
            return font;
        }
        case Qt::DecorationRole:
            // Passes true where the colour and font roles pass the FolderProtection fact, so that
            // fact has no influence on the icon.
            if (column == ColPath && CellLookOf(tree_, ref, column, true, marks_).SystemImage)
                return systemImage_;
            return {};
        default:
            return {};
        }
    } catch (...) {
        // Qt does not support exceptions thrown through its own code, so a failure ends here as a
        // step number and an empty value. The number tells the role: 24 icon, 25 colour or font,
        // 23 the others.
        const int32_t step = role == Qt::DecorationRole ? 24 : (role == Qt::ForegroundRole || role == Qt::FontRole) ? 25 : 23;
        WriteStepLog("resdlg", step, "Error: Unexpected End");
        return {};
    }
}

QVariant ResultTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ResultColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return captions_[static_cast<size_t>(section)];
    if (role == Qt::TextAlignmentRole)  // each caption aligned as its cells
        return section == ColSize ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ResultTreeModel::flags(const QModelIndex& index) const {
    const TreeNode* node = tree_.Node(RefOf(index));
    if (!node)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A file node never has children, which spares the view's expand-all a persistent index per file.
    if (!IsTop(index))
        f |= Qt::ItemNeverHasChildren;
    if (index.column() == ColName && node->CheckType == kCheckTypeCheckBox && !node->Disabled())
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool ResultTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const NodeRef ref = RefOf(index);
    // flags() answers for invalid indexes, other columns, nodes without a check box and disabled
    // nodes alike, so those cases need no test of their own.
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    tree_.SetCheckState(ref, value.toInt() == Qt::Checked ? kChecked : kUnchecked);
    emit checkedByUser(index);
    return true;
}

void ResultTreeModel::TreeAboutToReset() {
    if (resetting_)
        return;
    resetting_ = true;
    beginResetModel();
}

void ResultTreeModel::TreeReset() {
    // A reset that was not announced still gets its begin call, so that Qt sees begin and end in
    // pairs. Repeated announcements are folded into one by the same flag.
    if (!resetting_)
        beginResetModel();
    resetting_ = false;
    endResetModel();
}

void ResultTreeModel::RowsChanged(int32_t parent, int32_t first, int32_t last) {
    const QModelIndex p = parent < 0 ? QModelIndex() : createIndex(parent, 0, TopId(parent));
    // Both ends are inclusive, and a negative parent means group rows. Parent 2 with rows 0 to 4
    // repaints every column of the first five files of the third group. The rows have to exist in
    // the store at this moment, or index() returns an invalid corner.
    emit dataChanged(index(first, 0, p), index(last, ResultColumnCount - 1, p));
}

}  // namespace tf
