#pragma once
#include <QListWidget>
#include <string>

namespace tf {

// The folder list of the archive file chooser: the path down to the current folder with open
// folder icons, each entry indented 4 pixels further (index x 4 + 2), then its subfolders with
// closed folder icons one step deeper; item height 16. Activating an entry makes it current.
class TDirectoryListBoxEx final : public QListWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDirectoryListBoxEx)

public:
    explicit TDirectoryListBoxEx(QWidget* parent = nullptr);
    ~TDirectoryListBoxEx() override;

    // Folder with a trailing "/".
    const std::string& Directory() const { return directory_; }
    void SetDirectory(const std::string& folder);
    // The indent of an entry in pixels.
    static int IndentOf(const QListWidgetItem* item);

signals:
    void directoryChanged(const QString& folder);

private:
    std::string directory_;
};

}  // namespace tf
