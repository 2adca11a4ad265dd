#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "results/gui/file_action_dialog.h"
#include "results/secure_wipe.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tf {

class TfilemanHost;

// The delete dialog: the checked files of the result tree to the trash, deleted for good, securely
// wiped, or handed to the archive dialog, with a restore point around each action. Only files that
// were really handled have their nodes disabled; every file left is named at the end.
class Tfileman final : public FileActionDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tfileman)

public:
    explicit Tfileman(TfilemanHost& host, QWidget* parent = nullptr);
    ~Tfileman() override;

    void BurecycleClick() { DeleteCheckedFiles(true); }
    void BuExplorerClick() { DeleteCheckedFiles(false); }
    void BuWipeClick();
    void BuArchiveClick();
    // Hides the dialog; during a run it stops the run after the file in hand instead.
    void BuExitClick();
    void BuHelpClick();
    // Every activation starts with the first wipe method.
    void FormActivate();

    // To the trash (Recycle) or deleted for good.
    void DeleteCheckedFiles(bool recycle);
    void StartRestorePoint();
    void FinishRestorePoint();
    void LoadSettings() override;
    void SaveSettings() override;

protected:
    bool event(QEvent* event) override;
    void LanguageApplied(int language) override;
    void ExitClick() override { BuExitClick(); }
    void Shown() override;

private:
    void BuildControls();
    bool Confirm(size_t count);
    // Everything a run does around its files: confirmation, restore point, gauges, closing box.
    using Step = std::function<FileResult(const MarkedFile&, WipeListener&)>;
    void Run(bool wipe, const Step& step);

    TfilemanHost& fileHost_;
    QPushButton* BuExplorer_ = nullptr;
    QPushButton* Burecycle_ = nullptr;
    QPushButton* BuArchive_ = nullptr;
    QPushButton* BuWipe_ = nullptr;
    QComboBox* cb_method_ = nullptr;
    QProgressBar* passgauge_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QCheckBox* checksr_ = nullptr;
    QLabel* lbl_explorer_ = nullptr;
    QPushButton* BuHelp_ = nullptr;
    QPushButton* BuExit_ = nullptr;
};

}  // namespace tf
