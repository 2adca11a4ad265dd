/*
 * Lists the way down to one folder and the folders inside it, and moves there when an entry is
 * activated. SetDirectory rebuilds the whole list and stores each entry's full path and indent as
 * item data. The delegate reads the indent when painting, and the activation handler reads the
 * path to call SetDirectory again. Only activation emits directoryChanged; a call of SetDirectory
 * from outside does not.
 */
#include "results/gui/tdirectorylistboxex.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

#include "services/gui/path_text.h"

namespace tf {

namespace {

// Data kept per item: the full path with a trailing "/", and the indent in pixels.
constexpr int kPathRole = Qt::UserRole;
constexpr int kIndentRole = Qt::UserRole + 1;

// Icon at the entry's indent, the text 4 pixels after the 16-pixel icon.
class IndentDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const int indent = index.data(kIndentRole).toInt();
        const QWidget* w = o.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        const QIcon icon = o.icon;
        const QString text = o.text;
        // With icon and text taken out, the style draws just the row's background and selection;
        // both are then drawn below at the indent. For indent 6 the icon starts at 6 and the text
        // at 26.
        o.icon = QIcon();
        o.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
        const QRect r = option.rect;
        if (!icon.isNull())
            icon.paint(painter, QRect(r.left() + indent, r.top(), 16, 16));
        painter->save();
        painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(r.adjusted(16 + indent + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize base = QStyledItemDelegate::sizeHint(option, index);
        return {base.width() + index.data(kIndentRole).toInt() + 4, 16};
    }
};

}  // namespace

TDirectoryListBoxEx::TDirectoryListBoxEx(QWidget* parent) : QListWidget(parent) {
    // A view does not take ownership of its delegate, so the list is made its parent.
    setItemDelegate(new IndentDelegate(this));
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The path is copied out of the item first, because SetDirectory clears the list and so
        // deletes the item. The signal therefore uses directory_.
        SetDirectory(item->data(kPathRole).toString().toStdString());
        emit directoryChanged(QString::fromStdString(directory_));
    });
}

TDirectoryListBoxEx::~TDirectoryListBoxEx() = default;

int TDirectoryListBoxEx::IndentOf(const QListWidgetItem* item) { return item ? item->data(kIndentRole).toInt() : 0; }

void TDirectoryListBoxEx::SetDirectory(const std::string& folder) {
    std::string f = folder.empty() ? "/" : folder;
    if (f.back() != '/')
        f += '/';
    // Set before the list is filled, so Directory() names the new folder even when filling fails
    // halfway.
    directory_ = f;
    clear();
    const QFileIconProvider icons;
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = icons.icon(QAbstractFileIconProvider::Folder);
    try {
        // The path down to the current folder: "/", then one entry per component.
        std::vector<std::pair<std::string, std::string>> path{{"/", "/"}};
        size_t start = 1;
        // The folder must be absolute, as the walk starts after its first character. The trailing
        // "/" makes each find succeed. "/usr/lib/" gives "/", "usr" with "/usr/" and "lib" with
        // "/usr/lib/", at indents 2, 6 and 10; subfolders then get 14.
        while (start < f.size()) {
            const size_t end = f.find('/', start);
            path.emplace_back(f.substr(start, end - start), f.substr(0, end + 1));
            start = end + 1;
        }
        int index = 0;
        for (const auto& [name, full] : path) {
            auto* item = new QListWidgetItem(open, PathText(name), this);
            item->setData(kPathRole, QString::fromStdString(full));
            item->setData(kIndentRole, index * 4 + 2);
            ++index;
        }
        // Subfolders one step deeper than the current folder, whatever their position in the list.
        const int subIndent = static_cast<int>(path.size()) * 4 + 2;
        QDir dir(PathText(f));
        // Hidden folders are listed, symbolic links are not.
        QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
        std::sort(subs.begin(), subs.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        for (const QString& sub : subs) {
            auto* item = new QListWidgetItem(closed, sub, this);
            item->setData(kPathRole, QString::fromStdString(f + QFile::encodeName(sub).toStdString() + "/"));
            item->setData(kIndentRole, subIndent);
        }
        // The last path entry is the current folder. Making it the current row does not activate
        // it, so SetDirectory is not entered again.
        setCurrentRow(static_cast<int>(path.size()) - 1);
    } catch (...) {
        // The list keeps what it got.
    }
}

}  // namespace tf
