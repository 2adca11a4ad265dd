#pragma once

class QWidget;

namespace tf {

// Moves Form so that it is centred over Over's outer bounds (no clamping to the screen: a larger Form
// reaches above and left of Over), then shows it, modally (waiting until it is closed) or not.
// Nothing happens when either is null.
void ShowCentered(QWidget* form, QWidget* over, bool modal);

}  // namespace tf
