/*
 * Builds the application object, hands the platform services to program-wide setters, parses the
 * arguments and runs the main block in the Qt event loop. The setters get the addresses of locals
 * of main, so these objects must outlast the code that reaches them. The program folder and the
 * services are in place before the arguments are parsed and the program block is built.
 */
#include <QApplication>
#include <QDir>
#include <QFile>

#include "app/command_line.h"
#include "services/program_folders.h"
#include "app/gui/program_block.h"
#include "app/gui/tf_application.h"
#include "platform/gui/qt_message_service.h"
#include "platform/logind_power_off.h"
#include "platform/message_service.h"
#include "platform/nice_process_priority.h"
#include "platform/no_system_restore.h"
#include "platform/power_status.h"
#include "platform/screen_saver.h"
#include "platform/trash.h"
#include "platform/xdg_desktop_shell.h"
#include "services/process_priority_choice.h"
#include "services/restore_points.h"

int main(int argc, char** argv) {
    // The viewer library's web view starts the web engine from a loaded library; without shared
    // graphics contexts, set before the application exists, the engine takes the program down.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    tf::TfApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Morvantis Software"));
    QApplication::setApplicationName(QStringLiteral("Tandriflex Prevalux"));
    // Needs the application object to exist. The path comes without a closing slash, and one is
    // added because folders such as the one for presets are made by plain appending.
    tf::SetProgramFolder(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/");

    // The services every window reaches, set once here and nowhere else.
    tf::QtMessageService messages;
    tf::XdgDesktopShell shell;
    tf::NiceProcessPriority priority;
    tf::NoSystemRestore restore;
    tf::SetAppMessageService(&messages);
    tf::SetAppDesktopShell(&shell);
    tf::SetAppProcessPriority(&priority);
    tf::SetAppSystemRestore(&restore);

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    const auto commandLine = tf::ParseCommandLine(arguments, QFile::encodeName(QDir::currentPath()).toStdString());

    // Declared ahead of program, which is handed them, so they are destroyed after it.
    tf::LogindPowerOff powerOff;
    tf::SysfsPowerStatus power;
    tf::DBusScreenSaver screenSaver;
    tf::DesktopTrash trash;
    tf::ProgramBlock program(commandLine, powerOff, power, screenSaver, trash);
    // The handler keeps a reference to program, so it can only be set once program is built.
    tf::TfApplication::SetExceptionHandler([&program](const std::string& errorClass, const std::string& message) {
        program.GlobalExceptHandler(errorClass, message);
    });
    program.Show();
    return QApplication::exec();
}
