/*
 * Holds the German and English texts of the archive dialog, the file chooser and the progress
 * window, plus the entries of the speed choice. Each table is built on the first call and then
 * handed out by reference, so callers share one copy. The control names are the keys that tie a
 * text to its window.
 */
#include "results/archive/archive_dialog_texts.h"

namespace tf {

namespace {

// Both windows refuse an archive name that is a mask.
const TextPair kWildcardName{"Der Name des Archivs darf weder \u201E*\u201C noch \u201E?\u201C enthalten.",
                             "The name of the archive must contain neither \"*\" nor \"?\"."};

}  // namespace

// The lambda fills the table once, when the function is first called; C++ makes that safe when
// several threads call at the same time. The reference stays valid until the statics are destroyed
// at program exit.
const WindowTexts& ZipDialogTexts() {
    static const WindowTexts texts = [] {
        WindowTexts t;
        t.Caption("zip_dlg", "Archivdatei erstellen...", "Create archive file...")
            .Caption("lbl_zipfile", "Name und Pfad der Sicherungsdatei:", "Filename and path of backup file:")
            .Caption("BitBtn2", "Ausw\u00E4hlen", "Select")
            .Caption("chk_move", "Originaldateien nach dem Packen l\u00F6schen (in das Archiv verschieben) ",
                     "Delete source files after successful compression (transfer to archive)")
            .Caption("chk_nodisable", "Komprimierte Dateien im Ergebnisfenster nicht abw\u00E4hlen (grau markieren)",
                     "Don' t disable compressed source files in result window (shown in gray)")
            .Caption("BuHelpSQX", "Klicken Sie hier f\u00FCr Informationen zu dem SQX-Format",
                     "Click here for further information about the SQX format")
            .Caption("chk_noprogr", "Fortschritt pro Datei nicht anzeigen (viel schneller)",
                     "Don' t display progress for each separate file (much faster)")
            .Caption("chk_sqx_crc32", "Integrit\u00E4tscheck des Archivs nach dem Packen",
                     "Check integrity of archive after compression")
            .Caption("chk_sfx", "Selbstextrahierendes Archiv erstellen (ben\u00F6tigt keinen externen Entpacker)",
                     "Create self-extracting archive (SFX, no decompression tool needed)")
            .Caption("chk_recovery", "Reparaturdaten sichern", "Save recovery data")
            .Caption("chk_intern", "intern", "internal")
            .Caption("chk_extern", "extern (empfohlen)", "external (recommended)")
            .Caption("lbl_speed", "Geschwindigkeitsoptimierung / Gr\u00F6\u00DFenreduzierung:",
                     "Speed optimization / Size of archive:")
            .Caption("lbl_pwarchiv", "Passwort Archiv:", "Password archive:")
            .Caption("lbl_pwtree", "Passwort Baum:", "Password tree:")
            .Caption("checkshutdown", "Rechner runterfahren nach erfolgreicher Kompression",
                     "Shut down computer after successful compression")
            .Caption("BuHelp", "Hilfe", "Help")
            .Caption("BuPack", "Packen", "Compress")
            .Caption("BitBtn1", "Abbrechen", "Cancel");
        // Message 1 is the refusal of a mask as archive name; the chooser uses the same number and
        // the same text, so a change to the pair reaches both windows.
        t.Ids(1, kWildcardName.German, kWildcardName.English);
        return t;
    }();
    return texts;
}

// Kept apart from the archive dialog's table because control names repeat with other meanings:
// BitBtn2 is "Select" there and "Open" here.
const WindowTexts& ZipFormTexts() {
    static const WindowTexts texts = [] {
        WindowTexts t;
        t.Caption("zipform", "Dateiauswahl:", "File selection:")
            .Caption("lbl_select", "W\u00E4hlen Sie eine Datei:", "Select a file:")
            .Caption("lbl_dircaption", "Verzeichnis:", "Directory:")
            .Caption("lbl_filename", "Dateiname:", "Filename:")
            .Caption("lbl_type", "Dateityp:", "Filetype:")
            .Caption("BitBtn2", "\u00D6ffnen", "Open")
            .Caption("BitBtn1", "Abbrechen", "Cancel")
            .Caption("BitBtn3", "Dateinamen automatisch generieren", "Generate new filename")
            .Caption("BitBtn4", "Hilfe", "Help");
        t.Ids(1, kWildcardName.German, kWildcardName.English);
        return t;
    }();
    return texts;
}

// Lbl_state carries the text for the preparing stage. This table has captions only and no numbered
// messages.
const WindowTexts& CompProgTexts() {
    static const WindowTexts texts = [] {
        WindowTexts t;
        t.Caption("compprog", "Fortschritt:", "Progress:")
            .Caption("lbl_aktion", "Status:", "Status:")
            .Caption("Lbl_state", "Daten vorbereiten...", "Prepare data...")
            .Caption("Label6", "Gesamt:", "Total:")
            .Caption("lbl_elapsed", "Zeit verstrichen (HH:MM:SS): ", "Time elapsed (HH:MM:SS):")
            .Caption("Label1", "Abbruch mit ESC!", "Cancel with ESC!");
        return t;
    }();
    return texts;
}

// The position in the array is the speed level. SpeedLevelOf finds the level again by looking for
// the digits 0 to 3 anywhere in the text and lets the highest win, so an entry in either language
// must contain its own digit and no higher one. A text such as "1 - up to 3 times faster" would be
// read as level 3.
const std::array<TextPair, 4>& SpeedEntries() {
    static const std::array<TextPair, 4> entries{{
        {"0 - keine Komprimierung - nur speichern", "0 - no compression - only storing"},
        {"1 - maximale Geschw. - gr\u00F6\u00DFtes Archiv", "1 - max. speed - biggest archive"},
        {"2 - normale Geschw. - kleineres Archiv", "2 - normal speed, smaller archive"},
        {"3 - minimale Gr\u00F6\u00DFe - l\u00E4ngste Zeit", "3 - smallest archive - slowest speed"},
    }};
    return entries;
}

}  // namespace tf
