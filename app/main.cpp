#include <QApplication>
#include <QFile>

#include "app/folders.h"
#include "app/gui/thauptform.h"
#include "platform/gui/qt_message_service.h"
#include "platform/message_service.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Morvantis Software"));
    QApplication::setApplicationName(QStringLiteral("Tandriflex"));
    tf::ProgramFolder() = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/";
    tf::QtMessageService messages;
    tf::SetAppMessageService(&messages);
    tf::THauptform mainWindow;
    mainWindow.show();
    return QApplication::exec();
}
