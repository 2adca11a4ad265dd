#pragma once
#include <QMainWindow>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/message_service.h"
#include "results/gui/result_commands.h"
#include "results/gui/result_window_parts.h"
#include "results/gui/selection_commands.h"
#include "results/result_tree.h"

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QTreeView;
class QWindow;

namespace tf {

class PathLabel;
class ResultTreeModel;
class WindowTranslator;
struct SearchResult;

// What the result window reads from and tells the rest of the program; its selection commands reach
// the dialogs, boxes and mount points through the same.
class ResultWindowHost : public SelectionEnvironment, public ResultCommandsHost {
public:
    ~ResultWindowHost() override = default;
    // Both kinds of command ask the same.
    using ResultCommandsHost::CommandsBlocked;
    using ResultCommandsHost::Messages;
    using ResultCommandsHost::MountPoints;
    // The preference chk_extensions, and turning it off (saved at once).
    virtual bool WarnImportantOn() = 0;
    virtual void TurnImportantWarningOff() = 0;
    // The main window's BuLoadResult.
    virtual void SetLoadResultVisible(bool visible) = 0;
    // Where the saved result lies: the export folder, with its trailing "/".
    virtual std::string ExportFolder() = 0;
    // What a loaded saved result stands for (the file keeps only the tree): the job window as it stands.
    virtual SearchFacts LoadedResultFacts() = 0;
};

// The result window: the groups of a search as a two-level tree with a check box per file, the
// selection summary below it, and the saved result.
class Tres_dlg final : public QMainWindow, public ResultWindowParts {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tres_dlg)

public:
    explicit Tres_dlg(ResultWindowHost& host, QWidget* parent = nullptr);
    ~Tres_dlg() override;

    // Null: the program's message service.
    void SetMessageService(MessageService* service);
    // The column captions in the active language; the date column names the time the tree's dates are.
    void ApplyColumnCaptions();

    QMainWindow& Window() override { return *this; }
    ResultTree& Tree() override { return *tree_; }
    ResultCommands& Commands() { return *commands_; }
    // The parts of the window that its commands fill or move.
    QMenu* FileMenu() const override { return fileMenu_; }
    QMenu* Popup() const override { return pop1_; }
    QWidget* SearchPanel() const override { return searchpanel_; }
    QGroupBox* DetailInfo() const override { return detailinfo_; }
    PathLabel* ProgramLabel() const override { return Lbl_progr_; }
    QLabel* OwnerLabel() const override { return lbl_owner_; }
    QLabel* FreeSizeLabel() const override { return freesize_; }
    // A save or a load of the result runs.
    bool IoBusy() const override { return ioBusy_; }
    ResultTreeModel& Model() override { return *model_; }
    QTreeView* vst1() const override { return vst1_; }
    // The menu "Selektierung" and its commands.
    SelectionCommands& Selection() override { return *selection_; }

    // ---- filling (the search's result goes in through these)
    NodeRef AddGroupNode(NodeRef parent, const Datei& data);
    NodeRef AddFileNode(NodeRef parent, const Datei& data);
    // Replaces the tree with a search's groups and shows its result line.
    void BuildResultTree(const SearchResult& result);
    QString CounterText() const;
    void SetCounterText(const QString& text);

    // ---- after a file action
    void DisableFileNode(const std::string& path) override;
    void DisableFolderNodes(const std::string& folder) override;

    // ---- counting and the summary
    int32_t CountCheckedFiles();
    int64_t CountSizes();
    bool WarnImportantExtensions();
    void UpdateSelectionInfo(int32_t stepNo) override;
    int32_t CheckedFileCount() const { return checkedFileCount_; }

    // ---- saved result
    void Ergebnissichern1Click();
    void Ergebnisladen1Click();
    void mn_deltreedataClick();
    // The main window's activation offers the load when the saved tree exists.
    void EnableLoadResult(bool enabled);

    // ---- events
    void vst1Click();
    void vst1DblClick();
    void vst1Checked();
    void vst1GetPopupMenu(const QPoint& pos);
    void FormResize();
    void FormShow();
    void FormActivate();
    // Activations that follow one of this window's own warning boxes do not warn again.
    void FocusWindowChanged(QWindow* window);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ApplyExpansion();
    void SyncViewStates();
    void UpdateSelection(int32_t stepNo, bool warn);
    // The count and the size of the checked files into the summary, without a step-log line.
    void ShowSelectionSummary();
    // The summary's two labels: Size bytes and the files counted last.
    void ShowSummaryLabels(int64_t size);
    int Ask(const std::string& text, MsgKind kind, MsgButtons buttons, std::optional<MsgButton> defaultButton = {});
    void ShowError(const std::string& text);
    void ShowDataPanel(QLabel* label);
    void HideDataPanel();
    std::string Ids(int number) const;
    std::string Text(const std::string& key) const;

    std::unique_ptr<ResultTree> tree_;
    ResultTreeModel* model_ = nullptr;
    WindowTranslator* lang_ = nullptr;
    ResultWindowHost& host_;

    QWidget* client_ = nullptr;
    QTreeView* vst1_ = nullptr;
    QLabel* lbl_counter_ = nullptr;
    QLabel* lbl_sysfolder_ = nullptr;
    QGroupBox* detailinfo_ = nullptr;
    PathLabel* Lbl_progr_ = nullptr;
    QLabel* lbl_owner_ = nullptr;
    QLabel* lbl_filecount_ = nullptr;
    QLabel* freesize_ = nullptr;
    QWidget* searchpanel_ = nullptr;
    QFrame* datapanel_ = nullptr;
    QLabel* lbl_save_ = nullptr;
    QLabel* lbl_load_ = nullptr;
    QProgressBar* loadgauge_ = nullptr;
    QAction* Ergebnisladen1_ = nullptr;
    QAction* Ergebnissichern1_ = nullptr;
    QAction* mn_deltreedata_ = nullptr;
    QMenu* pop1_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    ResultCommands* commands_ = nullptr;
    SelectionCommands* selection_ = nullptr;

    int32_t checkedFileCount_ = 0;
    int32_t nodeIoCounter_ = 0;
    int32_t savedTotalCount_ = 0;
    bool ioBusy_ = false;
    bool warnRunning_ = false;
    bool activationFromOwnBox_ = false;
};

}  // namespace tf
