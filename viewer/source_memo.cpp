/*
 * Shows read-only source text with a strip of line numbers at its left. The strip is a child
 * widget lying in the viewport margin; it hands its size and paint requests back to the memo,
 * which knows the text layout. The editor's own signals keep the margin and the strip in step with
 * the text.
 */
#include "viewer/source_memo.h"

#include <QPainter>
#include <QTextBlock>

namespace pellucor {

class SourceMemo::Gutter final : public QWidget {
public:
    explicit Gutter(SourceMemo* memo) : QWidget(memo), memo_(memo) {}
    QSize sizeHint() const override { return {memo_->GutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { memo_->PaintGutter(event); }

private:
    SourceMemo* memo_;
};

SourceMemo::SourceMemo(QWidget* parent) : QPlainTextEdit(parent), gutter_(new Gutter(this)) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Courier New"), 10);
    mono.setStyleHint(QFont::Monospace);
    setFont(mono);
    setTabStopDistance(4 * fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    QPalette p = palette();
    p.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x80));
    p.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(p);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(GutterWidth(), 0, 0, 0); });
    // A nonzero dy means the text was scrolled by that many pixels, so the strip's picture is
    // shifted alike; otherwise only the rows beside the changed rectangle are repainted.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy != 0)
            gutter_->scroll(0, dy);
        else
            gutter_->update(0, rect.y(), gutter_->width(), rect.height());
    });
    // The signal comes only when the count changes, so the first margin is set here.
    setViewportMargins(GutterWidth(), 0, 0, 0);
}

int SourceMemo::GutterWidth() const {
    int digits = 1;
    for (int n = std::max(1, blockCount()); n >= 10; n /= 10)
        ++digits;
    return 10 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 3);
}

void SourceMemo::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    gutter_->setGeometry(area.left(), area.top(), GutterWidth(), area.height());
}

void SourceMemo::PaintGutter(QPaintEvent* event) {
    QPainter painter(gutter_);
    painter.fillRect(event->rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::ButtonText));
    QTextBlock block = firstVisibleBlock();
    // contentOffset turns the block's document position into a viewport position, which the strip
    // shares vertically.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible())
            painter.drawText(0, top, gutter_->width() - 5, fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        top += height;
        block = block.next();
    }
}

}  // namespace pellucor
