#pragma once
#include <cstdint>
#include <string>

#include "results/gui/file_action_dialog.h"

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace tf {

class TmoveHost;

// The move and rename dialog: the checked files renamed one by one, or all moved into one folder,
// where a clash gets the prefix and a counter and the journal "TF_Content.txt" records every move.
// Nothing is ever replaced; only moved or renamed files have their nodes disabled.
class Tmove_Dlg final : public FileActionDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tmove_Dlg)

public:
    explicit Tmove_Dlg(TmoveHost& host, QWidget* parent = nullptr);
    ~Tmove_Dlg() override;

    // The run: a question, then renaming one by one (No) or moving all into one folder (Yes).
    void sSpeedButton2Click();
    // Hides the dialog; during a run it stops the run after the file in hand instead.
    void sSpeedButton1Click();
    void sSpeedButton3Click();
    // The up-down's position, one up or down, into cnt.
    void UpDown1Click(bool up);
    int32_t UpDownPosition() const { return upDownPosition_; }

    void RenameOneByOne();
    void MoveAllIntoFolder();
    void StartRestorePoint();
    void FinishRestorePoint();
    void LoadSettings() override;
    void SaveSettings() override;

protected:
    void ExitClick() override { sSpeedButton1Click(); }
    void Shown() override;

private:
    void BuildControls();

    TmoveHost& moveHost_;
    QLineEdit* prefix_ = nullptr;
    QLineEdit* cnt_ = nullptr;
    QWidget* UpDown1_ = nullptr;
    QCheckBox* Checkcontent_ = nullptr;
    QCheckBox* checksr_ = nullptr;
    QPushButton* sspeedbutton2_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QPushButton* sSpeedButton3_ = nullptr;
    QPushButton* sSpeedButton1_ = nullptr;

    int32_t upDownPosition_ = 1;
    size_t runTotal_ = 0;
    std::string journalFailure_;  // the journal a move into one folder could not write
};

}  // namespace tf
