#pragma once
#include <QColor>
#include <QObject>
#include <QString>
#include <cstdint>

class QApplication;
class QFont;

namespace tf {

// Gives every tool tip of the program its colour, maximum width and display time.
class TMyHint final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMyHint)
    Q_PROPERTY(QColor HintColor READ HintColor WRITE SetHintColor)
    Q_PROPERTY(int Weite READ Weite WRITE SetWeite)
    Q_PROPERTY(int Dauer READ Dauer WRITE SetDauer)

public:
    // Yellow, 200 pixels, 10 seconds.
    explicit TMyHint(QObject* owner = nullptr);
    ~TMyHint() override;

    QColor HintColor() const { return color_; }
    void SetHintColor(const QColor& color) { color_ = color; }
    // Maximum width in pixels; a value below 1 gives 200.
    int Weite() const { return weite_ < 1 ? 200 : weite_; }
    void SetWeite(int value) { weite_ = value < 1 ? 200 : value; }
    // Milliseconds a hint stays visible; a value below 1 gives 2500.
    int Dauer() const { return dauer_ < 1 ? 2500 : dauer_; }
    void SetDauer(int value) { dauer_ = value < 1 ? 2500 : value; }

    struct HintInfo {
        QColor Color;
        int MaxWidth = 0;
    };
    // For a hint about to be shown: its colour and maximum width, and the application's hide pause
    // from Dauer. The text and whether it is shown stay as they are.
    void DoShowHint(QString& hintStr, bool& canShow, HintInfo& info);

    // Routes every tool tip of the application through DoShowHint.
    void Install(QApplication* app);

    // How long the application keeps a hint up, in milliseconds, as DoShowHint last set it.
    static int HintHidePause();
    // The delay before a hint appears, for the whole application.
    static void SetHintPause(int milliseconds);

    // Plain text wider than MaxWidth pixels in Font becomes rich text that wraps at that width.
    static QString FitToWidth(const QString& text, int maxWidth, const QFont& font);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QColor color_;
    int weite_ = 200;
    int dauer_ = 10000;
};

// A colour number as the other platform writes it: $00BBGGRR.
QColor ColorFromNumber(uint32_t bgr);

}  // namespace tf
