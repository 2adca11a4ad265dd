#pragma once
#include <QPoint>
#include <QSize>
#include <cstdint>

namespace tf {

// Where a window of FrameSize may stand so that a user can reach it: at Wanted when Wanted lies on
// a screen, moved in so that as much of the window as fits is on that screen; at Fallback when
// Wanted lies on no screen (and Fallback itself is placed the same way). Works in 64 bits, so a
// stored position at the limits of a 32-bit value cannot overflow.
QPoint OnScreenPosition(int64_t left, int64_t top, QSize frameSize, QPoint fallback);

// Wanted, moved in so that a window of FrameSize lies on the screen that holds Anchor (the primary
// screen when none does), as much of it as fits.
QPoint InsideScreenOf(int64_t left, int64_t top, QSize frameSize, QPoint anchor);
// The top left corner that centres a window of FrameSize on the screen that holds Anchor.
QPoint CentredOnScreenOf(QSize frameSize, QPoint anchor);

}  // namespace tf
