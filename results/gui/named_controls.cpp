/*
 * Creates child labels, check boxes and buttons that have an object name but no caption; a text
 * set later must find them by that name.
 */
#include "results/gui/named_controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace tf {

QLabel* MakeLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // Without this, a button inside a dialog would become an auto-default button that Enter can
    // press.
    button->setAutoDefault(false);
    return button;
}

}  // namespace tf
