#pragma once
#include <QDialog>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tf {

class MessageService;
class TDirectoryListBoxEx;
class TDriveComboBoxEx;
class TFileListBoxEx;
class WindowTranslator;

// What the archive file chooser needs of the archive dialog.
class ArchiveChooserHost {
public:
    virtual ~ArchiveChooserHost() = default;
    // The archive dialog's name box takes the chosen path.
    virtual void SetArchiveFileName(const std::string& path) = 0;
    virtual MessageService& Messages() = 0;
    virtual void ShowHelpTopic(QWidget* window, int topic) = 0;
};

// The archive file chooser: drive, folder and file lists, a name typed or generated, and its type.
class Tzipform final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tzipform)

public:
    explicit Tzipform(ArchiveChooserHost& host, QWidget* parent = nullptr);
    ~Tzipform() override;

    // The drives read anew and Folder made current (the home folder when it does not exist).
    void StartIn(const std::string& folder);
    std::string Folder() const;

    void FormActivate();
    void cb_typeChange();
    void DirectoryListBoxEx1Change();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ArchiveChooserHost& host_;
    WindowTranslator* translator_ = nullptr;
    TDriveComboBoxEx* DriveComboBoxEx1_ = nullptr;
    TDirectoryListBoxEx* DirectoryListBoxEx1_ = nullptr;
    TFileListBoxEx* FileListBoxEx1_ = nullptr;
    QLabel* lbl_dir_ = nullptr;
    QLineEdit* editfilename_ = nullptr;
    QComboBox* cb_type_ = nullptr;
};

}  // namespace tf
