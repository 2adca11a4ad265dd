/*
 * Fills a list widget with the names of the files in one folder that match a mask. SetDirectory
 * and SetMask each store their value and read the folder again at once, so the list follows
 * whichever changed last. While no folder is set the reading stops after clearing the list, so
 * setting the mask first saves one pass over the folder.
 */
#include "results/gui/tfilelistboxex.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QMimeDatabase>

#include "results/archive/archive_dialog_logic.h"
#include "services/gui/path_text.h"

namespace tf {

TFileListBoxEx::TFileListBoxEx(QWidget* parent) : QListWidget(parent) {
    setUniformItemSizes(true);
    setIconSize(QSize(16, 16));
    setStyleSheet(QStringLiteral("QListWidget::item { height: 17px; }"));
}

TFileListBoxEx::~TFileListBoxEx() = default;

void TFileListBoxEx::SetDirectory(const std::string& folder) {
    directory_ = folder;
    ReadFileNames();
}

void TFileListBoxEx::SetMask(const std::string& mask) {
    mask_ = mask;
    ReadFileNames();
}

void TFileListBoxEx::ReadFileNames() {
    clear();
    waitCursorShown_ = false;
    if (directory_.empty())
        return;
    bool waiting = false;
    try {
        QStringList filters;
        for (const std::string& m : SplitMasks(mask_))
            filters << QString::fromStdString(m);
        const QDir dir(PathText(directory_));
        const QStringList names = dir.entryList(filters, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
        const QMimeDatabase mimes;
        const QFileIconProvider icons;
        const QIcon fallback = icons.icon(QAbstractFileIconProvider::File);
        for (const QString& name : names) {
            const QMimeType type = mimes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
            addItem(new QListWidgetItem(QIcon::fromTheme(type.iconName(), fallback), name));
            if (count() == 101 && !waiting) {
                waiting = true;
                waitCursorShown_ = true;
                QApplication::setOverrideCursor(Qt::WaitCursor);
            }
        }
    } catch (...) {
        // The list keeps what it got.
    }
    // Override cursors form a stack, so the one set above needs exactly one restore. Standing
    // behind the catch, this also runs when the reading broke off halfway.
    if (waiting)
        QApplication::restoreOverrideCursor();
}

}  // namespace tf
