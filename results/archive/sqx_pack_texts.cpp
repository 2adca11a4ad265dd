/*
 * Holds the German and English messages of the packing runs under fixed numbers. The table is
 * built on first use and then shared by all callers. Several entries are only parts of a message,
 * which the packing code joins with file names or with each other.
 */
#include "results/archive/sqx_pack_texts.h"

namespace tf {

// Returns a reference to the one table, which lives until the program ends, so callers may keep
// it.
const WindowTexts& SqxPackTexts() {
    // The lambda runs once, at the first call; C++ guarantees this even when several threads call
    // at the same time. Later calls only return the finished table.
    static const WindowTexts texts = [] {
        WindowTexts t;
        // Each entry gives the number, then German, then English. Leading and trailing spaces
        // matter where a path is attached: 206, the path and 207 give "Warning: /a/b cannot be
        // deleted, ...". Texts 201 to 204 are the lines of one question and must be changed
        // together.
        t.Ids(37, "Komprimierung vorbereiten...", "Prepare compression...")
            .Ids(38, "Datei komprimieren...", "Compressing file...")
            .Ids(39, "Datei \u00FCberpr\u00FCfen...", "Check integrity of file...")
            .Ids(53, "Fehler in Prozedur PackAsSqx!", "Fault in procedure PackAsSqx!")
            .Ids(200, "Die Bibliothek SQX.DLL wurde nicht gefunden!", "The library SQX.DLL was not found!")
            .Ids(201, "Sie haben das L\u00F6schen der Ursprungsdateien nach dem ",
                 "You have selected the option to delete the original")
            .Ids(202, "Packen aktiviert, aber den Integrit\u00E4tstest nicht einge-",
                 "files after compression, but the integrity test is not")
            .Ids(203, "schaltet! Sollte das Archiv fehlerhaft sein, droht Daten-",
                 "enabled. If there is a damage in the archive, data")
            .Ids(204, "verlust! Soll der Integrit\u00E4tstest eingeschaltet werden?",
                 "loss can happens. Do you want to enable integrity test?")
            .Ids(205, "Quelldateien nach Sicherung l\u00F6schen...", "Deleting source files after compression...")
            .Ids(206, "Warnung: ", "Warning: ")
            .Ids(207, " konnte nicht gel\u00F6scht werden, vielleicht Zugriff von einem anderen Programm!",
                 " cannot be deleted, perhaps access denied by another programme!")
            .Ids(208, "Info: ", "Info: ")
            .Ids(209, " wurde gel\u00F6scht!", " deleted!")
            .Ids(211, "Es konnten nicht alle Dateien gel\u00F6scht werden!", "Unable to delete all selected files!")
            .Ids(212, "F\u00FCr n\u00E4here Informationen lesen Sie das Logbuch",
                 "For further informations read in the log file")
            .Ids(213, "Fehler beim Umbewegen in das SQX-Archiv!", "Error while moving into the SQX archive!")
            .Ids(214, " wurde nach dem Packen ver\u00E4ndert und bleibt erhalten!", " was changed after packing and is kept!")
            .Ids(215, "Der Packer hat diese Datei nicht angenommen:", "The archiver did not take this file:")
            .Ids(216, "Das Archiv wurde nicht gepr\u00FCft, daher bleiben die Originaldateien erhalten.",
                 "The archive was not tested, so the original files are kept.")
            .Ids(217, "Ein Passwort ist zu lang (h\u00F6chstens 271 Byte).",
                 "A password is too long (at most 271 bytes).")
            .Ids(218, "Das fertige Archiv konnte nicht an seinen Platz gebracht werden:",
                 "The finished archive could not be put in its place:")
            .Ids(219, "\u00DCbersprungen, die Datei existiert nicht mehr: ", "Skipped, the file no longer exists: ");
        return t;
    }();
    return texts;
}

}  // namespace tf
