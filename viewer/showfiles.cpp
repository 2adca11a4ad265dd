/*
 * Puts one modal viewer window on the host's own Qt application. The window opens the path itself;
 * its outcome decides between running the dialog and showing a refusal message.
 */
#include "viewer/showfiles.h"

#include <QApplication>
#include <QFile>
#include <QThread>
#include <cstdio>

#include "tf_version.h"
#include "viewer/tglimmo.h"

namespace pellucor {

// Two steps are needed: # does not expand its argument, so PV_TEXT2 used directly would give the
// macro's name instead of its number.
#define PV_TEXT2(x) #x
#define PV_TEXT(x) PV_TEXT2(x)

const char* LibraryVersionText() {
    return PV_TEXT(TF_VERSION_MAJOR) "." PV_TEXT(TF_VERSION_MINOR) "." PV_TEXT(TF_VERSION_PATCH) "." PV_TEXT(TF_BUILD_NUMBER);
}

std::string HostProgramFolder() {
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/";
}

void ShowFile(int language, const std::string& path, ViewerMessages& messages, tf::DesktopShell& shell,
              const std::string& hostFolder) {
    try {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        // The cast also gives null for a plain QCoreApplication, so a console host is turned away
        // before a widget is made.
        if (!app || QThread::currentThread() != app->thread()) {
            std::fputs("Pellucor: the viewer needs the host's widget application and its thread\n", stderr);
            return;
        }
        Tglimmo window(language, messages, shell, hostFolder, QApplication::activeWindow());
        const OpenOutcome outcome = window.Open(path);
        if (outcome == OpenOutcome::Shown)
            window.exec();
        else
            window.ShowRefusal(outcome);
    } catch (...) {
        // Nothing ever reaches the host.
    }
}

}  // namespace pellucor
