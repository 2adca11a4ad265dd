#pragma once

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace tf {

// A window's controls carry the names its texts and its tests find them by.
QLabel* MakeLabel(QWidget* parent, const char* name);
QCheckBox* MakeCheckBox(QWidget* parent, const char* name);
// A button that Enter does not press unless it is the dialog's default.
QPushButton* MakeButton(QWidget* parent, const char* name);

}  // namespace tf
