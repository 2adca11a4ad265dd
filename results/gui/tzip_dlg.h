#pragma once
#include <QDialog>
#include <QElapsedTimer>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_service.h"
#include "results/archive/sqx_pack.h"
#include "services/inis.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace tf {

class MessageService;
class PowerOff;
class ResultTree;
class Tcompprog;
class Tzipform;
class WindowTranslator;

// What the archive dialog needs of the rest of the program.
class ArchiveDialogHost {
public:
    virtual ~ArchiveDialogHost() = default;
    // The result tree whose checked files are packed.
    virtual ResultTree& Tree() = 0;
    // Disables the node of a file the backup handled, through the result window.
    virtual void DisableFileNode(const std::string& path) = 0;
    virtual void ShowResultWindow() = 0;
    virtual MessageService& Messages() = 0;
    virtual void ShowHelpTopic(QWidget* window, int topic) = 0;
    // The program's stop request (Esc).
    virtual std::atomic<bool>& AbortFlag() = 0;
    virtual PowerOff& Power() = 0;
    // Ends the program after the system accepted to power off.
    virtual void CloseProgram() = 0;
    // The archiver library to load; empty for libsqx.so beside the program.
    virtual std::string SqxLibraryPath() = 0;
};

// The archive dialog: the archive file and the packing options, and the backup of the checked
// files of the result tree. It owns the archive file chooser; the progress window is shared with
// the export packing.
class Tzip_dlg final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tzip_dlg)

public:
    Tzip_dlg(ArchiveDialogHost& host, Tcompprog& progress, QWidget* parent = nullptr);
    ~Tzip_dlg() override;

    // The result window's "compress" entry and the delete dialog's archive button: the dialog
    // shown centred over Caller, not modal.
    void ShowCenteredOver(QWidget* caller);

    // The settings group of the dialog's controls; loaded when the dialog is made and saved when
    // it hides.
    ArchiveSettings Settings() const;
    void ApplySettings(const ArchiveSettings& settings);
    // The backup options as the controls stand.
    BackupOptions Options() const;

    // Packs one export file beside itself (self-extracting when asked) with this dialog's
    // progress choice; the export run's packing hook calls it. The archive's name, or nothing.
    std::optional<std::string> PackExportFile(const std::string& fileName, bool selfExtracting);

    // ---- handlers
    void FormActivate();
    void FormKeyDown(int key);
    void BitBtn1Click();
    void BitBtn2Click();
    void BuHelpClick();
    void BuHelpSQXClick();
    void BuPackClick();
    void Timer1Timer();

    int32_t CountCheckedFiles();
    const BackupOutcome& LastOutcome() const { return lastOutcome_; }
    const std::vector<PackFile>& PackFileList() const { return packFileList_; }
    Tzipform& Chooser() { return *chooser_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Host;
    class ChooserHost;

    void BuildControls();
    void FillSpeedEntries(int language);
    void ResetPackProgress();
    void EndRun();
    int Message(const std::string& text, MsgKind kind, MsgButtons buttons, std::optional<MsgButton> defaultButton = {});
    // Walks the tree for the marked files; false when Esc stopped it.
    bool CollectFiles();
    void ApplyOutcome(const BackupOutcome& outcome, const BackupOptions& options);

    ArchiveDialogHost& host_;
    Tcompprog& progress_;
    std::unique_ptr<Host> packHost_;
    std::unique_ptr<ChooserHost> chooserHost_;
    Tzipform* chooser_ = nullptr;
    WindowTranslator* translator_ = nullptr;

    QLineEdit* editzipfile_ = nullptr;
    QPushButton* BitBtn2_ = nullptr;
    QCheckBox* chk_move_ = nullptr;
    QCheckBox* chk_nodisable_ = nullptr;
    QPushButton* BuHelpSQX_ = nullptr;
    QCheckBox* chk_noprogr_ = nullptr;
    QCheckBox* chk_sqx_crc32_ = nullptr;
    QCheckBox* chk_sfx_ = nullptr;
    QCheckBox* chk_recovery_ = nullptr;
    QRadioButton* chk_intern_ = nullptr;
    QRadioButton* chk_extern_ = nullptr;
    QComboBox* cb_speed_ = nullptr;
    QLineEdit* EditPWArchiv_ = nullptr;
    QLineEdit* EditPWTree_ = nullptr;
    QCheckBox* checkshutdown_ = nullptr;
    QPushButton* BuHelp_ = nullptr;
    QPushButton* BuPack_ = nullptr;
    QPushButton* BitBtn1_ = nullptr;
    QTimer* Timer1_ = nullptr;

    std::vector<PackFile> packFileList_;
    QElapsedTimer packStartTick_;
    int32_t checkedCount_ = 0;
    BackupOutcome lastOutcome_;
};

}  // namespace tf
