#include "app/gui/thauptform.h"

namespace tf {

THauptform::THauptform(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Hauptform"));
    setWindowTitle(QStringLiteral("Tandriflex"));
    resize(800, 600);
}

THauptform::~THauptform() = default;

}  // namespace tf
