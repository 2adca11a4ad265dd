#pragma once
#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/message_service.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace tf {

class JobDialogs;
class ResultTree;
class Tres_dlg;
class WindowTranslator;

// What the reference-folder dialog reaches outside itself.
class ReferenceFolderHost {
public:
    virtual ~ReferenceFolderHost() = default;
    // The result window's tree and its selection summary.
    virtual ResultTree& Tree() = 0;
    virtual void UpdateSelectionInfo(int32_t stepNo) = 0;
    virtual MessageService& Messages() = 0;
    // The folder browser.
    virtual JobDialogs& Dialogs() = 0;
    virtual void ShowHelpTopic(QWidget* window, int32_t topic) = 0;
    // Where "reference.dat" lives: the program folder, or the per-user data folder when the
    // program folder cannot be written. Both with a trailing "/".
    virtual std::string ProgramFolder() = 0;
    virtual std::string DataFolder() = 0;
};

// The host of the running program: the result window's tree and summary, the program's message
// service, the Qt folder browser, the help file, and the program's folders.
class ResultWindowReferenceHost final : public ReferenceFolderHost {
public:
    explicit ResultWindowReferenceHost(Tres_dlg& window);
    ~ResultWindowReferenceHost() override;

    ResultTree& Tree() override;
    void UpdateSelectionInfo(int32_t stepNo) override;
    MessageService& Messages() override;
    JobDialogs& Dialogs() override;
    void ShowHelpTopic(QWidget* window, int32_t topic) override;
    std::string ProgramFolder() override;
    std::string DataFolder() override;

private:
    Tres_dlg& window_;
    std::unique_ptr<JobDialogs> dialogs_;
};

// The reference folders: a list of folders whose files are the ones to keep, and the compare that
// sets the check boxes of the whole result tree from it.
class Trefform final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Trefform)

public:
    explicit Trefform(ReferenceFolderHost& host, QWidget* parent = nullptr);
    ~Trefform() override;

    // What the result window's menu item calls: clears the stop request and shows the dialog
    // (modal, not waiting).
    void Open();

    // The folders of the list, as bytes.
    std::vector<std::string> Folders() const;
    bool Running() const { return running_; }

    // The handlers.
    void FormShow();
    void BuAddClick();
    void BuRemoveClick();
    void BuSaveClick();
    void BuCompareClick();
    void BuHelpClick();
    void BuCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void BuildControls();
    void SetFolders(const std::vector<std::string>& folders);
    void AddFolderLine(const std::string& folder);
    void SetBusy(bool busy);
    int Message(const std::string& text, MsgKind kind, MsgButtons buttons);
    std::string Ids(int number) const;

    ReferenceFolderHost& host_;
    WindowTranslator* lang_ = nullptr;
    bool running_ = false;
    bool abortFlag_ = false;

    QListWidget* reflist_ = nullptr;
    QPushButton* BuAdd_ = nullptr;
    QPushButton* BuRemove_ = nullptr;
    QPushButton* BuSave_ = nullptr;
    QPushButton* BuCompare_ = nullptr;
    QLabel* sLabel1_ = nullptr;
    QProgressBar* gauge20_ = nullptr;
    QPushButton* BuHelp_ = nullptr;
    QPushButton* BuCancel_ = nullptr;
};

}  // namespace tf
