#include "platform/trash.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/move_file.h"

namespace tf {

namespace {

// The data folder that holds the home trash, made (0700, as the base-directory rules ask) when
// missing: without it Qt 6.4 puts "trashed" files into a "files" folder below the current folder.
bool MakeDataHome() {
    const QByteArray home = QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    if (home.isEmpty() || home.front() != '/')
        return false;
    for (qsizetype slash = home.indexOf('/', 1);; slash = home.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? home : home.left(slash);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash < 0)
            break;
    }
    struct stat st {};
    return ::stat(home.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

}  // namespace

bool DesktopTrash::MoveToTrash(const std::string& path, std::string& error) {
    const QByteArray bytes = QByteArray::fromStdString(path);
    const QString name = QFile::decodeName(bytes);
    // Qt takes names as text: a name that is not valid in the system's encoding would come back as
    // other bytes and could name another file.
    if (path.empty() || QFile::encodeName(name) != bytes) {
        error = "the name cannot be handed to the trash";
        return false;
    }
    if (!MakeDataHome()) {
        error = "the trash folder cannot be made";
        return false;
    }
    const auto here = [](const char* folder) {
        return QFile::encodeName(QDir::current().absoluteFilePath(QString::fromLatin1(folder)));
    };
    const bool hadFiles = Exists(here("files")), hadInfo = Exists(here("info"));
    QFile file(name);
    if (!file.moveToTrash()) {
        error = file.errorString().toStdString();
        if (error.empty() || error == "Unknown error")
            error = "the trash did not take the file";
        return false;
    }
    const QString where = file.fileName();  // the file's place in the trash
    const QByteArray taken = QFile::encodeName(where);
    if (!taken.startsWith('/') || !taken.contains("/files/") || !Exists(taken) || Exists(bytes)) {
        // Not where a trash keeps its files: the file goes back to its name, and that is a failure.
        const QByteArray stray = QFile::encodeName(QDir::current().absoluteFilePath(where));
        if (!Exists(bytes) && Exists(stray) && MoveFileCopyAllowed(stray.toStdString(), path)) {
            const QByteArray info = QFile::encodeName(QDir::current().absoluteFilePath(
                QStringLiteral("info/") + QFileInfo(where).fileName() + QStringLiteral(".trashinfo")));
            ::unlink(info.constData());
            // The folders it made there go again when they are empty (rmdir takes no other).
            if (!hadFiles)
                ::rmdir(here("files").constData());
            if (!hadInfo)
                ::rmdir(here("info").constData());
            error = "no trash folder could be used";
        } else {
            error = "the trash put the file into " + stray.toStdString();
        }
        return false;
    }
    return true;
}

Trash& SystemTrash() {
    static DesktopTrash trash;
    return trash;
}

}  // namespace tf
