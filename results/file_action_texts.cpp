/*
 * Words the outcome of a file action for the user, in German or English. TextOf gives the bare
 * reason for a failure code; FailureReason adds the detail and the system error, FailureLine puts
 * the path in front, and FailureList joins the lines. UnfinishedRunText combines that list with
 * the counts and the way the run ended. A list too long for the message is handed over through the
 * details parameter, and the message then gives only its length.
 */
#include "results/file_action_texts.h"

#include <QByteArray>
#include <QFile>
#include <cstring>

#include "services/qkutils.h"
#include "services/window_texts.h"

namespace tf {

namespace {

// The switch has no default, so a compiler can warn about a new enumerator without a text. Failed
// and values outside the enum end up at the general text after the switch.
TextPair TextOf(FileFailure failure) {
    switch (failure) {
    case FileFailure::None: return {"", ""};
    case FileFailure::Missing: return {"nicht mehr vorhanden", "no longer exists"};
    case FileFailure::NotRegular:
        return {"keine gewöhnliche Datei mehr (symbolische Verknüpfung, Ordner oder Gerät)",
                "no longer a regular file (a symbolic link, a folder or a device)"};
    case FileFailure::Changed: return {"seit der Suche verändert", "changed since the search"};
    case FileFailure::Replaced: return {"seit der Suche durch eine andere Datei ersetzt", "replaced by another file since the search"};
    case FileFailure::HardLinks:
        return {"hat weitere harte Verknüpfungen, die das Überschreiben mit zerstören würde",
                "has further hard links, which overwriting would destroy too"};
    case FileFailure::NoAccess: return {"kein Zugriff", "no access"};
    case FileFailure::TrashRefused:
        return {"vom Papierkorb nicht angenommen und darum nicht gelöscht", "not taken by the trash, and so not deleted"};
    case FileFailure::NotDeleted: return {"konnte nicht gelöscht werden", "could not be deleted"};
    case FileFailure::NotRenamed: return {"konnte nicht umbenannt oder verschoben werden", "could not be renamed or moved"};
    // This text and that of TempNotDeleted break off before a name; FailureReason completes them
    // from Detail.
    case FileFailure::WipeIncomplete:
        return {"Überschreiben fehlgeschlagen; die Datei heißt jetzt", "overwriting failed; the file is now named"};
    case FileFailure::TempNotDeleted:
        return {"überschrieben, aber nicht gelöscht; die Datei heißt jetzt", "overwritten but not deleted; the file is now named"};
    case FileFailure::TargetExists:
        return {"eine Datei des neuen Namens gibt es schon, sie wird nie ersetzt",
                "a file of the new name exists, and it is never replaced"};
    case FileFailure::NoFreeName: return {"kein freier Name im Zielordner", "no free name in the destination folder"};
    case FileFailure::BadNewName: return {"der neue Name ist kein Dateiname", "the new name is no file name"};
    case FileFailure::Failed: break;
    }
    return {"unerwarteter Fehler", "unexpected error"};
}

}  // namespace

std::string FileFailureText(FileFailure failure, int language) { return TextOf(failure).In(language); }

// decodeName reads the bytes in the local file name encoding, and toStdString gives UTF-8. The
// result is for showing, as its bytes can differ from those of the real path.
std::string ShownPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path)).toStdString();
}

std::string FailureLine(const FailedFile& failure, int language) {
    return ShownPath(failure.Path) + ": " + FailureReason(failure, language);
}

std::string FailureReason(const FailedFile& failure, int language) {
    std::string line = FileFailureText(failure.Failure, language);
    if (!failure.Detail.empty()) {
        // For these two codes Detail is a path: it follows the text directly and is decoded like
        // the failed file's own path. Other details go in brackets unchanged, as in "no access
        // (detail)".
        const bool named = failure.Failure == FileFailure::WipeIncomplete || failure.Failure == FileFailure::TempNotDeleted;
        line += named ? " " + ShownPath(failure.Detail) : " (" + failure.Detail + ")";
    }
    // With 0 no system error is added. The wording from strerror follows the process's locale, not
    // the language parameter.
    if (failure.Error != 0)
        line += std::string(" (") + std::strerror(failure.Error) + ")";
    return line;
}

std::string FailureList(const std::vector<FailedFile>& failures, int language, size_t maxLines, std::string& details) {
    std::string lines;
    details.clear();
    // The line ending is picked from the size of the whole list, so it stays the same throughout:
    // CR LF for the message, a bare LF for the details.
    for (const FailedFile& f : failures)
        lines += FailureLine(f, language) + (failures.size() > maxLines ? "\n" : "\r\n");
    // The limit itself still fits: with maxLines 10, ten failures stay in the text and eleven move
    // to details. Empty details therefore tell the caller that the returned text holds the whole
    // list.
    if (failures.size() <= maxLines)
        return lines;
    // A list too long for the text goes whole into the details; the text says how long it is.
    details = std::move(lines);
    const std::string count = FormatThousandsShown(static_cast<int64_t>(failures.size()));
    return language == 1 ? count + " Dateien, in der Liste darunter.\r\n" : count + " files, in the list below.\r\n";
}

// A run can reach its end with some files failed, so the end state alone is not enough.
bool RunComplete(const ActionReport& report) { return report.End == RunEnd::Done && report.Failures.empty(); }

std::string UnfinishedRunText(const ActionReport& report, size_t total, int language, bool bytes, std::string& details) {
    const bool de = language == 1;
    const std::string handled = FormatThousandsShown(report.Handled);
    const std::string all = FormatThousandsShown(static_cast<int64_t>(total));
    std::string text = de ? handled + " von " + all + " Dateien verarbeitet" : handled + " of " + all + " files processed";
    if (bytes)
        text += de ? ", " + FormatThousandsShown(report.HandledBytes) + " Bytes freigegeben."
                   : ", " + FormatThousandsShown(report.HandledBytes) + " bytes released.";
    else
        text += ".";
    text += "\r\n";
    switch (report.End) {
    case RunEnd::Done: break;
    case RunEnd::Stopped:
        text += de ? "Der Vorgang wurde abgebrochen; die übrigen Dateien sind unverändert.\r\n"
                   : "The run was stopped; the other files are untouched.\r\n";
        break;
    case RunEnd::TreeReplaced:
        text += de ? "Die Ergebnisliste wurde ersetzt; die übrigen Dateien sind unverändert.\r\n"
                   : "The result list was replaced; the other files are untouched.\r\n";
        break;
    case RunEnd::Failed:
        text += de ? "Ein unerwarteter Fehler hat den Vorgang beendet; die übrigen Dateien sind unverändert.\r\n"
                   : "An unexpected error ended the run; the other files are untouched.\r\n";
        break;
    }
    // FailureList is not called for a run without failures, so details has to be emptied here too.
    details.clear();
    if (!report.Failures.empty()) {
        text += de ? "\r\nNicht verarbeitet:\r\n" : "\r\nNot processed:\r\n";
        text += FailureList(report.Failures, language, 10, details);
    }
    return text;
}

}  // namespace tf
