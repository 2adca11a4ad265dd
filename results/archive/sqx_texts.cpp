/*
 * Turns numeric SQX result codes into German or English messages and shows them in an error box.
 * One table holds both languages, sorted by code, and a binary search finds the row. The two
 * language functions add a fallback for codes that have no row, so a caller always gets a text.
 * GetSqxErrorText picks the language and adds the prefix, and the error box uses that same result.
 */
#include "results/archive/sqx_texts.h"

#include <algorithm>
#include <array>

#include "services/dialog_texts.h"

namespace tf {

namespace {

// One row of the table. Both texts stand in the same row, so a code known in one language is known
// in the other too.
struct SqxText {
    // The search key. Codes must be unique and ascending, since a row out of order could be missed
    // by the binary search even though it is there. When adding a row, raise the array size as
    // well: too small a size does not compile, and too large a one leaves rows at the end with
    // code 0 and null texts.
    int32_t Code;
    const char* German;
    // Must be set in every row, like the German text: the functions below build a std::string from
    // it, which a null pointer does not allow.
    const char* English;
};

// In ascending order of the code. "Can`t" keeps its grave accent as the texts were written.
constexpr std::array<SqxText, 53> kTexts{{
    {0, "Kein Fehler aufgetreten!", "No error!"},
    {1, "Archivdateien o.k, Wiederherstellungsdaten aber fehlerhaft!",
     "Archive seems to be ok, but not the recovery data!"},
    {2, "Datei nicht gefunden!", "File not found!"},
    {3, "Pfad nicht gefunden!", "Path not found!"},
    {4, "Zu viele offene Dateien!", "Too many open files!"},
    {5, "Zugriff auf die Datei verweigert!", "File access denied!"},
    {8, "Nicht gen\u00FCgend Arbeitsspeicher!", "Insufficient memory!"},
    {101, "Der Datentr\u00E4ger ist voll!", "Disk is full!"},
    {150, "Der Datentr\u00E4ger ist schreibgesch\u00FCtzt!", "Disk is write-protected!"},
    {159, "Im Drucker ist kein Papier mehr!", "Printer is out of paper!"},
    {200, "Ung\u00FCltige Bibliothekgr\u00F6\u00DFe!", "Invalid dictionary size!"},
    {2926, "Abbruch durch den Benutzer!", "User aborted action!"},
    {8902, "Auf den tempor\u00E4ren Ordner kann nicht zugegriffen werden!", "Cannot access temp directory!"},
    {8903, "Der tempor\u00E4re Ordner bzw. sein Datentr\u00E4ger ist voll!", "Temp directory / disk is full!"},
    {8904, "Ordner im Archiv kann nicht angelegt werden, der Ordner existiert bereits!",
     "Can`t create directory in archive, directory already exists!"},
    {8906, "Ordner im Archiv kann nicht angelegt werden, der Ordnername enth\u00E4lt ung\u00FCltige Zeichen!",
     "Can`t create directory in archive, the directory name contains invalid characters!"},
    {8907, "Datei im Archiv kann nicht angelegt werden, der Dateiname enth\u00E4lt ung\u00FCltige Zeichen!",
     "Can`t create file in archive, the file name contains invalid characters!"},
    {8908, "Ein Archiv kann nicht in sich selbst kopiert werden!", "Can`t copy an archive to itself!"},
    {9000,
     "Beide Passw\u00F6rter f\u00FCr Datei- und Header-Verschl\u00FCsselung sind gleich.\r\n"
     "Aus Sicherheitsgr\u00FCnden wurden die Passw\u00F6rter abgelehnt!",
     "Both passwords for the file and header encryption are equal,\r\n"
     "due to security reasons they are rejected and this error is generated!"},
    {9001, "Die Header-Verschl\u00FCsselung setzt mindestens die Standard-Verschl\u00FCsselung voraus!",
     "Header encryption requires at least standard encrypion enabled!"},
    {9002, "Das Passwort zur Verschl\u00FCsselung der Header fehlt!", "The password to encrypt the headers is missing!"},
    {9004, "Der private Schl\u00FCssel zum Erstellen der SQX-AV-Daten fehlt!",
     "The private key to create SQX AV data is missing!"},
    {9006, "Die AV-Schl\u00FCsseldatei ist ung\u00FCltig!", "The AV keyfile is invalid!"},
    {9007, "Diese SQX-Version kann die AV-Schl\u00FCsseldatei nicht verwenden, bitte laden Sie das neueste Update!",
     "This SQX version cannot use the AV keyfile, please load the latest update!"},
    {9008, "Diese SQX-Version kann die AV-Daten nicht verarbeiten, bitte laden Sie das neueste Update!",
     "This SQX version cannot process the AV data, please load the latest update!"},
    {9009, "Dieses Archiv enth\u00E4lt AV-Daten, die nicht zum Archiv passen. Das Archiv wurde ver\u00E4ndert!",
     "This archive contains AV data, but the AV data does not match the archive. The archive were altered!"},
    {9500, "Diese Version des Packers kann nicht alle Daten verarbeiten!",
     "This version of the archiver cannot process all data!"},
    {9501, "Archive mit dieser Versionsnummer k\u00F6nnen nur entpackt werden!",
     "Archives with this version number can only be extracted!"},
    {9800, "Externe Wiederherstellungsdaten passen nicht zu einer Archivdatei!",
     "External data recovery records do not match for a certain archive file!"},
    {9896, "Zu viele Dateibl\u00F6cke sind besch\u00E4digt, das Archiv kann nicht repariert werden!",
     "Too many file blocks are damaged, we cannot repair this archive file!"},
    {9897, "Die Wiederherstellungsdaten sind besch\u00E4digt!", "Recovery data is damaged!"},
    {9898, "Das Archiv kann nicht repariert werden, dazu ist eine neuere Packer-Version n\u00F6tig!",
     "Can`t repair archive, need a higher archiver version!"},
    {9899, "Die Wiederherstellungsdaten passen nicht zu einer Archivdatei!",
     "Data recovery records do not match for a certain archive file!"},
    {9900, "Keine Wiederherstellungsdaten gefunden!", "Can`t find data recovery records!"},
    {9906, "Keine passenden Dateien zur Anfrage!", "No matching files in request!"},
    {9948, "Es k\u00F6nnen nicht mehr als 999 Teilarchive erstellt werden!", "Cannot create more than 999 volumes!"},
    {9949, "Einem mehrteiligen Archiv k\u00F6nnen keine Dateien hinzugef\u00FCgt werden!",
     "Cannot add files to a multi volume archive!"},
    {9950, "Aus einem mehrteiligen Archiv k\u00F6nnen keine Dateien gel\u00F6scht werden!",
     "Cannot delete files from a multi volume archive!"},
    {9951, "Das Archiv ist Teil eines mehrteiligen Archivs, aber nicht der erste Teil!",
     "Archive is a part of a multi volume archive, but is not the first volume!"},
    {9952, "Dem Packer fehlt ein Teilarchiv!", "Archiver is missing a volume!"},
    {9954, "Ein gesperrtes Archiv kann nicht ver\u00E4ndert werden!", "Can`t modify locked archive!"},
    {9957, "Ein Kommentar \u00FCber 4 KB kann nicht hinzugef\u00FCgt werden!", "Can`t add comment bigger than 4k!"},
    {9959, "Ein verschl\u00FCsseltes Solid-Archiv kann nicht mit Passwort aktualisiert werden!",
     "Can`t update encrypted solid archive with password!"},
    {9960, "Unbekannte Kompressionsmethode!", "Unknown compression method!"},
    {9961, "Entpacken nicht m\u00F6glich, die Datei ist verschl\u00FCsselt!", "Cannot extract, file is encrypted!"},
    {9962, "CRC-Fehler, die Datei ist vermutlich besch\u00E4digt!", "Bad CRC, file is probably corrupted!"},
    {9963, "Die Ausgabedatei kann nicht erstellt werden!", "Unable to create output file!"},
    {9964, "Ung\u00FCltiges Archivformat!", "Bad archive file format!"},
    {9967, "Dateiliste wurde leer \u00FCbergeben!", "File list is empty!"},
    {9977, "Datei ist keine SQX-Archivdatei!", "Not an SQX file!"},
    {32769, "Diese Funktion wird \u00FCberhaupt nicht unterst\u00FCtzt!", "Function is not supported at all!"},
    {32770, "Diese Funktion wird f\u00FCr diesen Archivtyp nicht unterst\u00FCtzt!",
     "Function is not supported for this archive type!"},
    {32771, "SFX-Modul zum Erstellen von Sfx-Archiven ist nicht installiert!", "The selected sfx stub was not installed!"},
}};

// Gives the row of a code, or nullptr when the table has none. The pointer leads into the constant
// table, so it stays valid for the whole program and nobody has to free it.
const SqxText* Find(int32_t code) {
    // Finds the first row whose code is not below the one sought. The comparison takes a row on
    // the left and a plain number on the right, so no dummy row has to be built for the search.
    const auto it = std::lower_bound(kTexts.begin(), kTexts.end(), code,
                                     [](const SqxText& t, int32_t c) { return t.Code < c; });
    // lower_bound also stops at the next larger code, so equality has to be checked. Code 6 lands
    // on the row of 8 and gives nullptr; 40000 lies beyond the last row and gives end, which must
    // not be read, hence the order of the two tests.
    return it != kTexts.end() && it->Code == code ? &*it : nullptr;
}

}  // namespace

std::string SqxErrorTextGerman(int32_t code) {
    const SqxText* t = Find(code);
    // A code without a row gets a general text instead of an empty one. The number itself does not
    // appear in it.
    return t ? t->German : "Unbekannter Fehler!";
}

std::string SqxErrorTextEnglish(int32_t code) {
    const SqxText* t = Find(code);
    // Mirrors the German function, so both languages fall back for exactly the same codes.
    return t ? t->English : "Unknown error!";
}

// Language 1 selects German and every other value English, so an unexpected language number still
// gives a readable message. Code 101 becomes "SQX: Disk is full!" in English, and code 7, which
// has no row, becomes "SQX: Unknown error!".
std::string GetSqxErrorText(int32_t code, int language) {
    // The parentheses are needed because + binds more tightly than == and ?:. The prefix can be
    // added with + because both functions return a std::string; two plain character pointers could
    // not be added.
    return "SQX: " + (language == 1 ? SqxErrorTextGerman(code) : SqxErrorTextEnglish(code));
}

// Only shows the box and writes no log, so a caller that wants the error recorded must log it
// separately. The text comes from GetSqxErrorText, so box and log agree when both use the same
// code and language.
void ShowSqxError(int32_t code, int language, MessageService& messages) {
    // Cancel is the only button and the answer is not used, as there is nothing to choose.
    MessageDlg(messages, GetSqxErrorText(code, language), MsgKind::Error, ButtonSet(MsgButton::Cancel));
}

}  // namespace tf
