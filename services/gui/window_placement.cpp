/*
 * Turns a wanted window position into one inside a screen's available area. A point is matched to
 * a screen first, with the primary screen as substitute where an anchor lies on none, and the
 * position is then limited on each axis separately. Both other public functions end in
 * InsideScreenOf, so they share its limits. Nothing is kept between calls; the screens are asked
 * anew each time.
 */
#include "services/gui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <optional>

namespace tf {

namespace {

// The available area of the screen that holds the point, if any.
std::optional<QRect> ScreenAt(int64_t x, int64_t y) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        // QRect's right() and bottom() are the last pixels inside the area, so both ends count as
        // inside.
        if (x >= area.left() && x <= area.right() && y >= area.top() && y <= area.bottom())
            return area;
    }
    return std::nullopt;
}

int64_t Fit(int64_t wanted, int64_t low, int64_t high, int64_t extent) {
    // High is inclusive, hence the + 1: in an area from 0 to 1919, a window 800 wide gets at most
    // 1120. For one 2000 wide the limit would be -80; the inner max raises it to Low, which keeps
    // clamp's bounds in order and the window's left or top edge visible.
    return std::clamp(wanted, low, std::max(low, high - extent + 1));
}

// The available area of the screen that holds Anchor, else of the primary screen.
std::optional<QRect> AreaFor(QPoint anchor) {
    if (auto area = ScreenAt(anchor.x(), anchor.y()))
        return area;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        return primary->availableGeometry();
    return std::nullopt;
}

}  // namespace

QPoint InsideScreenOf(int64_t left, int64_t top, QSize frameSize, QPoint anchor) {
    const std::optional<QRect> area = AreaFor(anchor);
    if (!area)
        return {static_cast<int>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX)),
                static_cast<int>(std::clamp<int64_t>(top, INT32_MIN, INT32_MAX))};
    return {static_cast<int>(Fit(left, area->left(), area->right(), frameSize.width())),
            static_cast<int>(Fit(top, area->top(), area->bottom(), frameSize.height()))};
}

QPoint CentredOnScreenOf(QSize frameSize, QPoint anchor) {
    const std::optional<QRect> area = AreaFor(anchor);
    if (!area)
        return {};
    // A frame larger than the area gives a negative offset here, which InsideScreenOf pulls back
    // to the area's edge.
    return InsideScreenOf(int64_t{area->left()} + (int64_t{area->width()} - frameSize.width()) / 2,
                          int64_t{area->top()} + (int64_t{area->height()} - frameSize.height()) / 2, frameSize, anchor);
}

QPoint OnScreenPosition(int64_t left, int64_t top, QSize frameSize, QPoint fallback) {
    // A point that lies on a screen fits in 32 bits.
    const QPoint wanted = ScreenAt(left, top) ? QPoint(static_cast<int>(left), static_cast<int>(top)) : fallback;
    return InsideScreenOf(wanted.x(), wanted.y(), frameSize, wanted);
}

}  // namespace tf
