#pragma once
#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tf {

class MessageService;
class WindowTranslator;

// What the tips window tells the rest of the program.
class TipsHost {
public:
    virtual ~TipsHost() = default;
    // The user unchecked the start box: the preferences turn "ShowTips" off and save.
    virtual void StartTipsTurnedOff() = 0;
};

// The tip of the day: one line of the tip file of the active language, a random one first, the
// next one on request. Shown modally.
class Ttips final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Ttips)

public:
    explicit Ttips(TipsHost& host, QWidget* parent = nullptr);
    ~Ttips() override;

    // Gives a number from 0 to Count - 1 for the first tip; by default a random one.
    std::function<int(int count)> Random;
    // While the program starts, clicks on the start box are ignored.
    void SetStartingUp(bool startingUp) { startingUp_ = startingUp; }
    // Null: the program's message service.
    void SetMessageService(MessageService* service);

    QCheckBox* CheckTipOnStart() const { return CheckTipOnStart_; }
    QString ShownTip() const;

    // The handlers; FormShow runs whenever the window is shown.
    void FormShow();
    void BuNextClick();
    void BuCloseClick();
    void CheckTipOnStartClick();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::string TipFile() const;
    void ShowError(const char* id);

    TipsHost& host_;
    QLabel* Label1_;
    QPlainTextEdit* Memo1_;
    QPushButton* BuNext_;
    QPushButton* BuClose_;
    QCheckBox* CheckTipOnStart_;
    WindowTranslator* lang_;
    bool startingUp_ = false;
};

}  // namespace tf
