/*
 * Shows the viewer's notices and hands files to the desktop. A notice becomes a modal box, or a
 * line on standard error where no box can be shown or answered. Help files take the same path as
 * other documents, while requests to open a web address or start a program are answered with
 * false.
 */
#include "viewer/viewer_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>
#include <cstdio>

#include "viewer/text_file.h"

namespace pellucor {

namespace {

QMessageBox::Icon IconOf(NoticeKind kind) {
    return kind == NoticeKind::Error ? QMessageBox::Critical : QMessageBox::Information;
}

}  // namespace

void ViewerMessageBox::Show(const Notice& notice) {
    QString text = notice.Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The cast also fails for a plain QCoreApplication, under which no widget may be created. It
    // stands first, so the platform name is asked for only when a QApplication exists.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
        QGuiApplication::platformName() == QStringLiteral("offscreen")) {
        const QByteArray line = (notice.Caption + QStringLiteral(": ") + text + QStringLiteral(" [OK]\n")).toUtf8();
        std::fputs(line.constData(), stderr);
        std::fflush(stderr);
        return;
    }
    QMessageBox box(IconOf(notice.Kind), notice.Caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);  // file names are shown as they are, never as markup
    box.exec();
}

bool ViewerDesktopShell::OpenDocument(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(DecodedPath(path)));
}

// The desktop's viewers take no topic: the file opens at its start.
bool ViewerDesktopShell::OpenHelpTopic(const std::string& path, int32_t) { return OpenDocument(path); }

bool ViewerDesktopShell::OpenUrl(const std::string&) { return false; }

bool ViewerDesktopShell::StartProgram(const std::string&, const std::string&) { return false; }

}  // namespace pellucor
