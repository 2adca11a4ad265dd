#pragma once
#include <QComboBox>
#include <string>
#include <vector>

#include "platform/drives.h"

namespace tf {

// The drive list of the archive file chooser: mount points in place of drive letters, each with
// its describing text and the desktop's icon for it; item height 16.
class TDriveComboBoxEx final : public QComboBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDriveComboBoxEx)

public:
    explicit TDriveComboBoxEx(QWidget* parent = nullptr);
    ~TDriveComboBoxEx() override;

    void BuildList(const std::vector<Volume>& volumes);
    void BuildList();  // from the system's mounts
    // The mount point of the chosen entry, with a trailing "/"; empty without one.
    std::string Drive() const;
    // Chooses the entry whose mount point holds Folder (the longest match).
    void SelectFolder(const std::string& folder);

signals:
    void driveChanged(const QString& root);
};

}  // namespace tf
