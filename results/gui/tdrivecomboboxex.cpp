/*
 * Offers the mounted volumes for choice and reports a change of the chosen one. Each entry carries
 * its mount point as item data, which Drive, SelectFolder and the driveChanged signal read back.
 * Filling the list and SelectFolder block signals, so neither emits driveChanged.
 */
#include "results/gui/tdrivecomboboxex.h"

#include <QFileIconProvider>
#include <QListView>

#include "results/archive/archive_dialog_logic.h"

namespace tf {

TDriveComboBoxEx::TDriveComboBoxEx(QWidget* parent) : QComboBox(parent) {
    setIconSize(QSize(16, 16));
    auto* view = new QListView(this);
    view->setUniformItemSizes(true);
    view->setStyleSheet(QStringLiteral("QListView::item { height: 16px; }"));
    setView(view);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when no entry is chosen.
        if (index >= 0)
            emit driveChanged(itemData(index).toString());
    });
}

TDriveComboBoxEx::~TDriveComboBoxEx() = default;

void TDriveComboBoxEx::BuildList(const std::vector<Volume>& volumes) {
    // Clearing the list and adding the first entry both change the current index.
    const QSignalBlocker block(this);
    clear();
    const QFileIconProvider icons;
    for (const Volume& v : volumes) {
        const QIcon icon = icons.icon(v.Type == Volume::Kind::Network ? QAbstractFileIconProvider::Network
                                                                      : QAbstractFileIconProvider::Drive);
        addItem(icon, QString::fromStdString(DriveEntryText(v)), QString::fromStdString(v.Root));
    }
}

void TDriveComboBoxEx::BuildList() {
    try {
        // If ListVolumes throws, the old list has not been cleared yet.
        BuildList(ListVolumes());
    } catch (...) {
        // The list keeps what it got.
    }
}

std::string TDriveComboBoxEx::Drive() const { return currentIndex() < 0 ? std::string() : currentData().toString().toStdString(); }

void TDriveComboBoxEx::SelectFolder(const std::string& folder) {
    int best = -1;
    size_t bestLength = 0;
    // The added "/" makes whole components match: "/homework/" does not start with "/home/". For
    // "/home" the roots "/" and "/home/" both match and the longer wins. An empty folder leaves
    // the choice as it is.
    const std::string f = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (int i = 0; i < count(); ++i) {
        const std::string root = itemData(i).toString().toStdString();
        if (f.compare(0, root.size(), root) == 0 && root.size() >= bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    if (best >= 0) {
        const QSignalBlocker block(this);
        setCurrentIndex(best);
    }
}

}  // namespace tf
