#pragma once
#include <QPlainTextEdit>

namespace pellucor {

// The source view: read-only text with line numbers in a gutter of the button face colour and
// the selection white on navy.
class SourceMemo final : public QPlainTextEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SourceMemo)

public:
    explicit SourceMemo(QWidget* parent);
    int GutterWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Gutter;
    void PaintGutter(QPaintEvent* event);
    Gutter* gutter_;
};

}  // namespace pellucor
