#pragma once
#include <QDialog>
#include <atomic>
#include <string>

#include "results/archive/sqx_pack.h"

class QLabel;
class QProgressBar;

namespace tf {

class WindowTranslator;

// The packing progress window: the state, the current file, all files and the time elapsed.
// Esc raises the program's abort flag; the packing runs stop at their next look at it.
class Tcompprog final : public QDialog, public PackProgress {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tcompprog)

public:
    explicit Tcompprog(std::atomic<bool>& abortFlag, QWidget* parent = nullptr);
    ~Tcompprog() override;

    // ShowProgress centres the window over Over while it is set; else it shows where it stands.
    void SetCenterOver(QWidget* over) { centerOver_ = over; }
    void SetElapsedText(const std::string& text);

    void ShowProgress() override;
    void HideProgress() override;
    void SetState(const std::string& text) override;
    void SetFileGauge(int percent) override;
    void SetTotalGauge(int position, int maximum) override;
    void StepTotalGauge() override;

    void FormKeyDown(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    std::atomic<bool>& abortFlag_;
    WindowTranslator* translator_ = nullptr;
    QWidget* centerOver_ = nullptr;
    QLabel* Lbl_state_ = nullptr;
    QLabel* lbl_elapsed_ = nullptr;
    QProgressBar* gauge_step1_ = nullptr;
    QProgressBar* gauge_total_ = nullptr;
};

}  // namespace tf
