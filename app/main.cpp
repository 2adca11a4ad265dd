#include <QApplication>

#include "app/gui/tf_application.h"
#include "app/gui/thauptform.h"
#include <QDir>
#include <QFile>

#include "app/command_line.h"
#include "services/program_folders.h"
#include "app/gui/program_block.h"
#include "platform/gui/qt_message_service.h"
#include "platform/logind_power_off.h"
#include "platform/message_service.h"
#include "platform/power_status.h"
#include "platform/screen_saver.h"

int main(int argc, char** argv) {
    tf::TfApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Morvantis Software"));
    QApplication::setApplicationName(QStringLiteral("Tandriflex Prevalux"));
    tf::SetProgramFolder(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/");
    tf::QtMessageService messages;
    tf::SetAppMessageService(&messages);

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    const auto commandLine = tf::ParseCommandLine(arguments, QFile::encodeName(QDir::currentPath()).toStdString());

    tf::LogindPowerOff powerOff;
    tf::SysfsPowerStatus power;
    tf::DBusScreenSaver screenSaver;
    tf::ProgramBlock program(commandLine, powerOff, power, screenSaver);
    tf::TfApplication::SetExceptionHandler([&program](const std::string& errorClass, const std::string& message) {
        program.MainWindow().GlobalExceptHandler(errorClass, message);
    });
    program.Show();
    return QApplication::exec();
}
