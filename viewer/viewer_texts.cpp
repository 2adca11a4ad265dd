/*
 * Holds the viewer's wording in German and English. Control captions sit in a table searched by
 * object name, and the caller picks the language from the entry found; messages are built for a
 * given language number, where 1 means German and any other number English. Texts with umlauts
 * pass through fromUtf8.
 */
#include "viewer/viewer_texts.h"

#include <cstring>

#include "viewer/text_file.h"

namespace pellucor {

namespace {

struct NamedText {
    const char* Name;
    ViewerText Text;
};

// The names must match the object names of the controls exactly, including case: "Buhelp" but
// "buclose".
constexpr NamedText kCaptions[] = {
    {"Tglimmo", {"Blicklon von Morvantis Software", "Glancely by Morvantis Software"}},
    {"lbl_filename", {"Unbekannt", "Unknown"}},
    {"lbl_zoom", {"Zoom:", "Zoom:"}},
    {"lbl_mp3_titel", {"Titel:", "Title:"}},
    {"lbl_mp3_artist", {"Künstler:", "Artist:"}},
    {"lbl_mp3_album", {"Album:", "Album:"}},
    {"lbl_mp3_jahr", {"Jahr:", "Year:"}},
    {"lbl_mp3_kommentar", {"Kommentar:", "Comment:"}},
    {"lbl_mp3_genre", {"Genre:", "Genre:"}},
    {"Buhelp", {"Hilfe", "Help"}},
    {"buclose", {"Schließen (ESC)", "Close"}},
    {"bu_play", {"Abspielen", "Play"}},
    {"bu_pause", {"Pause", "Pause"}},
    {"bu_stop", {"Stopp", "Stop"}},
};

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and is not to be
// freed.
const ViewerText* CaptionOf(const char* objectName) {
    for (const NamedText& t : kCaptions)
        if (std::strcmp(t.Name, objectName) == 0)
            return &t.Text;
    return nullptr;
}

QString NotSupportedText(const QString& extensionWithoutDot, int language) {
    if (language == 1)
        return extensionWithoutDot +
               QString::fromUtf8("-Format wird nicht unterstützt oder der Codec ist unbekannt,\r\n"
                                 "bitte benutzen Sie ein externes Programm.");
    return extensionWithoutDot + QStringLiteral("-Format not supported or codec unknown,\r\nplease use external program.");
}

// The path is appended and not inserted with arg(), so a "%1" in a file name stays as it is.
QString UnreadableText(const QString& path, int language) {
    return (language == 1 ? QString::fromUtf8("Die Datei kann nicht angezeigt werden, sie ist beschädigt oder "
                                              "nicht lesbar:\r\n")
                          : QStringLiteral("The file cannot be displayed; it is damaged or cannot be read:\r\n")) +
           path;
}

QString TooLargeText(const QString& path, int language) {
    return (language == 1 ? QString::fromUtf8("Das Bild ist zu groß für die Vorschau:\r\n")
                          : QStringLiteral("The picture is too large to be previewed:\r\n")) +
           path;
}

// The figure is derived from the reading limit, so the note follows when the limit changes. The
// division drops fractions: a limit of 5.5 MB would read as 5.
QString TruncatedNote(int language) {
    const QString mb = QString::number(MaxTextBytes / (1024 * 1024));
    return language == 1 ? QString::fromUtf8("Die Datei ist größer als %1 MB; angezeigt wird nur ihr Anfang.").arg(mb)
                         : QStringLiteral("The file is larger than %1 MB; only its beginning is shown.").arg(mb);
}

}  // namespace pellucor
