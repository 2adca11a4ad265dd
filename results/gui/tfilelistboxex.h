#pragma once
#include <QListWidget>
#include <string>

namespace tf {

// The file list of the archive file chooser: the files of a folder that match a mask ("*.sqx",
// several parts split at ";"), hidden ones too, each with the desktop's icon for its type, found
// by the name alone without opening the file; item height 17. The wait cursor shows from the
// 101st entry until the list is complete.
class TFileListBoxEx final : public QListWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFileListBoxEx)

public:
    explicit TFileListBoxEx(QWidget* parent = nullptr);
    ~TFileListBoxEx() override;

    void SetDirectory(const std::string& folder);
    void SetMask(const std::string& mask);
    const std::string& Directory() const { return directory_; }
    const std::string& Mask() const { return mask_; }
    // True while the last reading showed the wait cursor.
    bool WaitCursorShown() const { return waitCursorShown_; }

private:
    void ReadFileNames();

    std::string directory_;
    std::string mask_ = "*.*";
    bool waitCursorShown_ = false;
};

}  // namespace tf
