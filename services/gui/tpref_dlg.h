#pragma once
#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_service.h"
#include "services/inis.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace tf {

class DesktopShell;
class ProcessPriority;
class SystemRestore;
class WindowTranslator;

// What the preferences reach outside themselves. The services they use (system restore, process
// priority, the desktop, the message boxes) are the program's own, set once at start.
class PreferencesHost {
public:
    virtual ~PreferencesHost() = default;
    // Shown again when the dialog closes, unless the export dialog called it.
    virtual void ShowMainWindow() = 0;
    // "Display export dialog".
    virtual void ShowExportDialog() = 0;
    // "Show tips now": the tips, modal, centred over the dialog.
    virtual void ShowTips() = 0;
    // The tips window's start box follows checktipsdlg.
    virtual void TipsOnStartChanged(bool on) = 0;
    // The program's export folder (ExportFolder), read and set through its owner.
    virtual std::string ExportFolder() = 0;
    virtual void SetExportFolder(const std::string& folder) = 0;
    virtual void ShowHelpTopic(int32_t topic) = 0;
    // The folder chooser; nothing when cancelled.
    virtual std::optional<std::string> ChooseFolder(QWidget* parent, const QString& caption,
                                                    const QString& start) = 0;
    // Prints an HTML page through the print dialog.
    virtual void PrintHtml(QWidget* parent, const QString& html) = 0;
};

// The desktop's folder chooser and print dialog; both answer as cancelled on the offscreen platform,
// where nobody can answer them.
std::optional<std::string> ChooseFolderDialog(QWidget* parent, const QString& caption, const QString& start);
void PrintHtmlDialog(QWidget* parent, const QString& html);

// The program's settings window: language, questions, logging, power, priority, XML export, export
// folder and the system information. Modeless; showing it loads every preference, hiding it saves them.
class Tpref_dlg final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tpref_dlg)

public:
    explicit Tpref_dlg(PreferencesHost& host, QWidget* parent = nullptr);
    ~Tpref_dlg() override;

    // Null: the program's message service.
    void SetMessageService(MessageService* service);
    // The tips window's start box was unchecked: checktipsdlg follows, and "ShowTips" goes off in
    // the store at once.
    void StartTipsTurnedOff();
    bool TipsOnStartChecked() const;

    // The stored preferences into the controls (also the export folder and the step-log file),
    // then the stored process priority is applied.
    void LoadPreferences();
    // The controls into the store. Before the first load it loads first, so that controls that
    // never held the stored values cannot overwrite them.
    void SavePreferences();
    // The controls as they stand.
    Preferences CurrentPreferences() const;
    // The export folder as the dialog knows it (through the links when they are set).
    std::string ExportFolder() const;

    // The XML revision text ("2" for revision 2.0), part of the export settings.
    std::string RevisionText() const;
    void SetRevisionText(const std::string& text);
    // Every data row of the priority grid, the empty last row included, as the XML export reads it.
    std::vector<PriorityEntry> PriorityGridRows() const;

    // PreferencesCaller: the export dialog sets it when it opens the preferences; nothing resets it.
    void SetCalledByExportDialog() { calledByExportDialog_ = true; }
    bool CalledByExportDialog() const { return calledByExportDialog_; }
    // Shows the page of that object name ("Tab_XML", "Tab_Paths", ...) on the page control.
    void SelectPage(const QString& pageName);

    // The system grid as shown, header row first.
    std::vector<std::array<std::string, 2>> SystemGridRows() const;
    int SelectedPriorRow() const { return SelectedPriorRow_; }

    // The handlers.
    void FormShow();
    void FormActivate();
    void FormHide();
    void bucloseClick();
    void BuhelpClick();
    void buhelprevisionClick();
    void advlanguageChange();
    void BuShowExportClick();
    void bustarttipsClick();
    void cb_priorityChange();
    void spinpowerDownClick();
    void spinpowerUpClick();
    void BuPriorAddClick();
    void priorgridClickCell(int row, int column);
    void BuPriorDeleteClick();
    void BuRestorePointClick();
    void buprintClick();
    void buexportClick();
    void BuSelExportDirClick();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildPages();
    void ApplyLanguageTexts();
    void FillSystemGrid();
    void SetPriorityRows(const std::vector<PriorityEntry>& entries);
    void PriorityCellChanged(int row);
    void StepPower(int delta);
    int Message(const std::string& text, MsgKind kind, MsgButtons buttons);
    std::string Ids(int number) const;
    std::string ProgramFolderNow() const;
    void SetExportFolder(const std::string& folder);

    PreferencesHost& host_;
    WindowTranslator* lang_ = nullptr;
    bool calledByExportDialog_ = false;
    int SelectedPriorRow_ = -1;  // table row clicked last; -1 before any click and after a reload
    bool loaded_ = false;
    // The export folder as stored or chosen, in bytes; the field shows it, and an untouched field
    // saves it back unchanged, even when it is missing now or its name is not valid UTF-8.
    std::string exportDirValue_;

    QTabWidget* PageControl1 = nullptr;
    QPushButton* Buhelp = nullptr;
    QPushButton* BuRestorePoint = nullptr;
    QPushButton* buclose = nullptr;
    // Tab_Dialogs
    QComboBox* advlanguage = nullptr;
    QCheckBox* checktipsdlg = nullptr;
    QPushButton* BuShowExport = nullptr;
    QPushButton* bustarttips = nullptr;
    // Tab_Security
    QCheckBox* confirmsteplog = nullptr;
    QCheckBox* confirmdeletelog = nullptr;
    QCheckBox* confirmwarngroups = nullptr;
    QCheckBox* confirmdelete = nullptr;
    QCheckBox* confirmappstart = nullptr;
    QCheckBox* chk_extensions = nullptr;
    // Tab_Power
    QCheckBox* chk_UseAPM = nullptr;
    QCheckBox* check_Bat = nullptr;
    QCheckBox* check_batstart = nullptr;
    QCheckBox* chk_percent = nullptr;
    QLineEdit* editpower = nullptr;
    QToolButton* spinpowerUp = nullptr;
    QToolButton* spinpowerDown = nullptr;
    QComboBox* cb_priority = nullptr;
    QCheckBox* confirm_ramboost = nullptr;
    QCheckBox* screensaveractive = nullptr;
    // Tab_XML
    QSpinBox* revspin = nullptr;
    QPushButton* buhelprevision = nullptr;
    QCheckBox* checkpriority = nullptr;
    QLineEdit* prioredit = nullptr;
    QSpinBox* spinprior = nullptr;
    QPushButton* BuPriorAdd = nullptr;
    QTableWidget* priorgrid = nullptr;
    QPushButton* BuPriorDelete = nullptr;
    QCheckBox* chk_XMLtoZIP = nullptr;
    QCheckBox* chk_ZIPtoSFX = nullptr;
    // Tab_Sysinfo
    QTableWidget* syslist = nullptr;
    QPushButton* buprint = nullptr;
    QPushButton* buexport = nullptr;
    // Tab_Paths
    QLineEdit* ed_exportdir = nullptr;
    QToolButton* BuSelExportDir = nullptr;
    QCheckBox* chk_var_exportnames = nullptr;
};

}  // namespace tf
