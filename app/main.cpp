#include <QApplication>

#include "app/gui/thauptform.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Morvantis Software"));
    QApplication::setApplicationName(QStringLiteral("Tandriflex"));
    tf::THauptform mainWindow;
    mainWindow.show();
    return QApplication::exec();
}
