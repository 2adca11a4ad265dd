#pragma once
#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_service.h"
#include "results/file_actions.h"
#include "results/gui/named_controls.h"
#include "services/window_texts.h"

class QLabel;
class QProgressBar;

namespace tf {

class FileActionHost;
class WindowTranslator;

// What the delete and the move dialog share: the count label that the result window's menu fills,
// Esc as the stop of a run, settings loaded on every show and stored on every hide, the controls a
// run locks, and the closing box that names every file the run left.
class FileActionDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileActionDialog)

public:
    // The result window's menu entry: the number of checked files into lbl_count, then the dialog
    // shown modeless and centred over ResultWindow.
    void Open(QWidget* resultWindow);

    bool Running() const { return running_; }
    const ActionReport& LastReport() const { return lastReport_; }

    virtual void LoadSettings() = 0;
    virtual void SaveSettings() = 0;

protected:
    FileActionDialog(FileActionHost& host, const char* objectName, WindowTexts texts, QWidget* parent);
    ~FileActionDialog() override;

    // The end of the subclass's constructor: its controls exist and get their texts.
    void ApplyTexts();
    // After every language switch, for the texts the dialog builds itself.
    virtual void LanguageApplied(int language);
    // The dialog's Cancel button, also for the window's close.
    virtual void ExitClick() = 0;
    // Each show outside a run, after the settings were loaded.
    virtual void Shown() {}

    // Controls a run locks, and the run's state.
    void LockDuringRun(std::vector<QWidget*> controls) { locked_ = std::move(controls); }
    void SetBusy(bool busy);
    // Raised by Esc or by Cancel during a run; a run stops after the file in hand.
    bool abortFlag_ = false;

    // How a dialog ends its runs.
    struct RunTexts {
        std::string Done;      // the box of a run that left no file
        std::string Failed;    // the first line of a run that failed
        std::string Unit;      // of the step-log lines, one per file left:
        int32_t Step = 0;      // "File " + path + " " + NotDone + ", " + reason
        std::string NotDone;
        bool Bytes = false;    // the box counts the bytes of the handled files
    };
    // The closing box: Done when the run left no file (and there is no Extra), else a warning (an
    // error when the run failed) that says how far it came, names every file left and adds Extra.
    void ReportRun(const ActionReport& report, size_t total, const RunTexts& texts, const std::string& extra = {});

    int Message(const std::string& text, MsgKind kind, MsgButtons buttons,
                std::optional<MsgButton> defaultButton = std::nullopt);
    std::string Ids(int number) const;
    std::string Text(const std::string& key) const;
    int Language() const;

    FileActionHost& host_;
    WindowTranslator* lang_ = nullptr;
    QLabel* lbl_count_ = nullptr;
    ActionReport lastReport_;

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool running_ = false;
    int32_t shownCount_ = -1;  // the count lbl_count shows; -1: its caption
    std::vector<QWidget*> locked_;
};

// The gauges of the two dialogs, named as the dialogs name them.
QProgressBar* MakeGauge(QWidget* parent, const char* name, int height);
// Bold red text, the look of the buttons that start something that cannot be undone.
void MakeRedBold(QWidget* widget);
void MakeNavy(QWidget* widget, bool bold);

}  // namespace tf
