#pragma once

class QWidget;

namespace tf {

// Moves Form so that it is centred over Over's outer bounds, moved in as far as it must to lie fully on
// Over's screen, then shows it, modally (waiting until it is closed) or not.
// Nothing happens when either is null.
void ShowCentered(QWidget* form, QWidget* over, bool modal);

}  // namespace tf
