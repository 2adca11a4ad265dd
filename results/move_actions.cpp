/*
 * Moves and renames marked files without replacing existing ones, and keeps a text journal of
 * moves. Both file operations first check the marked file, then look whether the target name is
 * taken, and look again after a failed move to tell a clash from other errors. The journal is
 * separate: the caller runs Begin, then Add per moved file, then Write. Begin's finding that an
 * old journal is unreadable makes Write refuse.
 */
#include "results/move_actions.h"

#include "platform/file_reader.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cerrno>
#include <charconv>
#include <climits>
#include <sys/stat.h>

#include "services/atomic_file.h"

namespace tf {

namespace {

// Any failed LinkStat reads as "not there", whatever the cause; the move that follows then
// decides.
bool Exists(FileLayer& files, const std::string& path) {
    FileStat st;
    return files.LinkStat(path, st) == 0;
}

// Keeps the closing slash: "/a/b.txt" gives "/a/". Without a slash, npos + 1 wraps to 0 and the
// result is empty.
std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// Moves to Target; a failure because Target appeared meanwhile counts as a clash.
enum class Try { Moved, Clash, Failed };
Try MoveTo(FileLayer& files, const std::string& from, const std::string& target) {
    if (Exists(files, target))
        return Try::Clash;
    if (files.Move(from, target))
        return Try::Moved;
    // The difference steers the caller's loop: a clash tries the next counter, a failure ends it.
    return Exists(files, target) ? Try::Clash : Try::Failed;
}

}  // namespace

// The whole trimmed text must be a number that fits 32 bits: " +7 " gives 7 and "-3" gives -3,
// while "7a" and "99999999999" give 1.
int32_t MoveCounterStart(const std::string& text) {
    size_t from = text.find_first_not_of(" \t");
    size_t to = text.find_last_not_of(" \t");
    if (from == std::string::npos)
        return 1;
    const char* first = text.data() + from;
    const char* last = text.data() + to + 1;
    // std::from_chars accepts no plus sign. After a lone "+" nothing is left to parse, and the
    // result is 1.
    if (*first == '+')
        ++first;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last && first != last ? value : 1;
}

// With Destination "/d/", Prefix "n", CounterStart 1 and the name "a.txt" it tries "/d/a.txt",
// "/d/n1_a.txt", "/d/n2_a.txt" and so on.
FileResult MoveIntoFolder(FileLayer& files, const MarkedFile& file, const MoveNaming& naming) {
    if (const FileFailure failure = CheckStillSearched(files, file); failure != FileFailure::None)
        return FileResult::Fail(failure);
    const std::string& name = file.Record.Name;
    std::string target = naming.Destination + name;
    Try tried = MoveTo(files, file.Path, target);
    // The counter has 64 bits so that it can pass INT32_MAX and end the loop; a 32-bit one would
    // overflow there.
    for (int64_t n = naming.CounterStart; tried == Try::Clash && n <= INT32_MAX; ++n) {
        target = naming.Destination + naming.Prefix + std::to_string(n) + "_" + name;
        tried = MoveTo(files, file.Path, target);
    }
    if (tried == Try::Clash)
        return FileResult::Fail(FileFailure::NoFreeName);
    // A source that is gone by now is reported as missing, not as a refused move.
    if (tried == Try::Failed)
        return FileResult::Fail(Exists(files, file.Path) ? FileFailure::NotRenamed : FileFailure::Missing);
    FileResult done = FileResult::Done();
    done.Target = target;
    return done;
}

std::string NewNamePath(const std::string& oldPath, const std::string& typed) {
    const std::string folder = FolderOf(oldPath);
    // Decoding and encoding again gives the folder's bytes as the user saw them; they differ from
    // the real ones when the name does not decode cleanly.
    const QByteArray shown = QFile::encodeName(QFile::decodeName(QByteArray::fromStdString(folder)));
    if (typed.compare(0, static_cast<size_t>(shown.size()), shown.constData(), static_cast<size_t>(shown.size())) == 0)
        return folder + typed.substr(static_cast<size_t>(shown.size()));
    if (!typed.empty() && typed.front() == '/')
        return typed;
    return folder + typed;
}

FileResult RenameFile(FileLayer& files, const MarkedFile& file, const std::string& newPath) {
    if (newPath == file.Path)
        return FileResult::Skip();
    // A path ending in "/" leaves an empty name here and is refused, as are the two dot names.
    const std::string name = newPath.substr(newPath.rfind('/') + 1);
    if (name.empty() || name == "." || name == "..")
        return FileResult::Fail(FileFailure::BadNewName);
    if (const FileFailure failure = CheckStillSearched(files, file); failure != FileFailure::None)
        return FileResult::Fail(failure);
    if (Exists(files, newPath))
        return FileResult::Fail(FileFailure::TargetExists);
    if (!files.Move(file.Path, newPath))
        return FileResult::Fail(Exists(files, newPath) ? FileFailure::TargetExists : FileFailure::NotRenamed);
    FileResult done = FileResult::Done();
    done.Target = newPath;
    return done;
}

bool MoveJournal::Begin(const std::string& destination, const std::string& dateTime) {
    fileName_ = destination + kMoveJournalName;
    lines_.clear();
    std::string old;
    readable_ = true;
    if (ReadWholeFileText(fileName_, old)) {
        for (size_t from = 0; from < old.size();) {
            // Splits at line feeds and drops one carriage return per line, as Write adds them
            // again. Empty lines inside are kept; a final line end adds none.
            size_t end = old.find('\n', from);
            if (end == std::string::npos)
                end = old.size();
            std::string line = old.substr(from, end - from);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines_.push_back(std::move(line));
            from = end + 1;
        }
        lines_.emplace_back();
    } else {
        struct stat st {};
        // Only ENOENT proves that there is no journal. Any other outcome, a dangling link
        // included, keeps Write from replacing what is there.
        readable_ = ::lstat(fileName_.c_str(), &st) != 0 && errno == ENOENT;
    }
    lines_.push_back("Created by Tandriflex - Date: " + dateTime);
    lines_.emplace_back();
    return readable_;
}

void MoveJournal::Add(const std::string& source, const std::string& target) { lines_.push_back(source + " -> " + target); }

// Also returns false when Begin was never called, since readable_ starts out false.
bool MoveJournal::Write() const {
    if (!readable_ || fileName_.empty())
        return false;
    std::string text;
    for (const auto& line : lines_)
        text += line + "\r\n";
    return WriteFileAtomically(fileName_, text);
}

}  // namespace tf
