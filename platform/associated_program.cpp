/*
 * Finds the program the desktop would open a file with, and tells whether a file is itself
 * something that runs. The lookup is a chain: MIME type, default desktop id from xdg-mime, desktop
 * file, first word of its Exec line, executable on disk. The steps pass strings along, and an
 * empty string means that a step found nothing. No result is cached, so a lookup starts a process
 * for each type it asks about and blocks the caller until that process answers or times out.
 */
#include "platform/associated_program.h"

#include <QByteArray>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <sys/stat.h>
#include <unistd.h>

namespace tf {

namespace {

// The limit holds for each wait separately. Starting, finishing and the wait after a kill can add
// up to 15 seconds for one query.
constexpr int kQueryTimeoutMs = 5000;

// The default application's desktop id for one MIME type, as xdg-mime answers it (no shell involved).
QString QueryDefaultApplication(const QString& mimeType) {
    QProcess process;
    // Messages on standard error stay apart, so they cannot be taken for the desktop id.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!process.waitForStarted(kQueryTimeoutMs))
        return {};
    if (!process.waitForFinished(kQueryTimeoutMs)) {
        process.kill();
        // Waiting after the kill lets the process end before its QProcess object is destroyed.
        process.waitForFinished(kQueryTimeoutMs);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    const QString answer = QString::fromUtf8(process.readAllStandardOutput());
    return answer.section(QLatin1Char('\n'), 0, 0).trimmed();
}

// A desktop id names a file below an "applications" folder; "a-b.desktop" may also be "a/b.desktop".
QString LocateDesktopFile(const QString& desktopId) {
    // The id is looked up as a relative path below the applications folders, so one that brings
    // its own slash or starts with a dot, such as "../x.desktop", is refused.
    if (!desktopId.endsWith(QStringLiteral(".desktop")) || desktopId.contains(QLatin1Char('/')) ||
        desktopId.startsWith(QLatin1Char('.')))
        return {};
    QString candidate = desktopId;
    // Each round turns the leftmost remaining dash into a slash: "a-b-c.desktop", then
    // "a/b-c.desktop", then "a/b/c.desktop". The loop ends because every round uses up one dash.
    for (;;) {
        const QString found = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, candidate);
        if (!found.isEmpty())
            return found;
        const qsizetype dash = candidate.indexOf(QLatin1Char('-'));
        if (dash < 0)
            return {};
        candidate[dash] = QLatin1Char('/');
    }
}

// Undoes the value escapes of a desktop file (\s \n \t \r \\).
QString UnescapeDesktopValue(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        // An unknown escape keeps its backslash, so \" in an Exec value still reaches
        // FirstExecArgument as an escaped quote.
        const QChar e = value[++i];
        if (e == QLatin1Char('s'))
            out += QLatin1Char(' ');
        else if (e == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (e == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (e == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (e == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else
            out += QLatin1Char('\\') + QString(e);
    }
    return out;
}

// The program word of an Exec line: the first argument, quoted or not.
QString FirstExecArgument(const QString& exec) {
    qsizetype i = 0;
    while (i < exec.size() && exec[i].isSpace())
        ++i;
    QString word;
    // Quotes let the program path hold spaces: "/opt/My App/run" %f gives /opt/My App/run. Inside
    // them a backslash makes the next character literal, so an escaped quote does not end the
    // word.
    if (i < exec.size() && exec[i] == QLatin1Char('"')) {
        for (++i; i < exec.size(); ++i) {
            if (exec[i] == QLatin1Char('\\') && i + 1 < exec.size())
                word += exec[++i];
            else if (exec[i] == QLatin1Char('"'))
                return word;
            else
                word += exec[i];
        }
        return {};  // unterminated quote
    }
    for (; i < exec.size() && !exec[i].isSpace(); ++i)
        word += exec[i];
    return word;
}

QString DesktopFileProgram(const QString& desktopFile) {
    QFile file(desktopFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Set anew at every group header, so an Exec line in a later group, such as a desktop
            // action, is not taken.
            inEntry = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (!inEntry || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first equals sign splits the line; later ones stay in the value. The key must
        // match whole, so TryExec is passed over.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed() != QStringLiteral("Exec"))
            continue;
        // Value escapes are undone before quoting, as the two are layered: four backslashes inside
        // quotes become two here and one in FirstExecArgument.
        return FirstExecArgument(UnescapeDesktopValue(line.mid(eq + 1).trimmed()));
    }
    return {};
}

bool IsExecutableFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st{};
    // The file type is tested as well because folders usually carry execute permission too and
    // would pass access alone.
    return ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::access(native.constData(), X_OK) == 0;
}

// An absolute path must name an executable file, a relative path with a slash is refused, and a
// bare name is searched for in PATH.
QString ResolveProgram(const QString& program) {
    if (program.isEmpty())
        return {};
    if (program.contains(QLatin1Char('/')))
        return program.startsWith(QLatin1Char('/')) && IsExecutableFile(program) ? program : QString();
    return QStandardPaths::findExecutable(program);
}

}  // namespace

std::string GetAssociatedProgram(const std::string& fileName) {
    struct stat st{};
    // The file must exist, because a MIME type could otherwise be derived from the name alone.
    if (fileName.empty() || ::stat(fileName.c_str(), &st) != 0)
        return {};
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QFile::decodeName(QByteArray::fromStdString(fileName)));
    if (!type.isValid())
        return {};
    // Like the desktop, a type without an application of its own falls back to its parents.
    QStringList types{type.name()};
    types += type.allAncestors();
    for (const QString& name : types) {
        // This is the general type for unknown bytes, so a default application for it would say
        // nothing about this file.
        if (name == QStringLiteral("application/octet-stream"))
            continue;
        const QString desktopId = QueryDefaultApplication(name);
        if (desktopId.isEmpty())
            continue;
        const QString desktopFile = LocateDesktopFile(desktopId);
        // The first type with a default application decides. If its desktop file cannot be found,
        // the result is empty and no parent type is tried.
        if (desktopFile.isEmpty())
            return {};
        return QFile::encodeName(ResolveProgram(DesktopFileProgram(desktopFile))).toStdString();
    }
    return {};
}

bool IsProgramFile(const std::string& fileName) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QFile::decodeName(QByteArray::fromStdString(fileName)));
    if (!type.isValid())
        return false;
    static const char* const kRunnable[] = {"application/x-executable", "application/x-sharedlib",
                                            "application/x-desktop", "application/x-ms-dos-executable",
                                            "application/x-msdownload", "application/x-shellscript"};
    for (const char* name : kRunnable)
        if (type.inherits(QString::fromLatin1(name)))
            return true;
    return false;
}

}  // namespace tf
