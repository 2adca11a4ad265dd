/*
 * Paints the label's text itself, elided anew at each repaint to fit the current width, without
 * changing text().
 */
#include "results/gui/path_label.h"

#include <QPainter>

namespace tf {

void PathLabel::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.drawText(area, static_cast<int>(alignment()),
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
}

}  // namespace tf
