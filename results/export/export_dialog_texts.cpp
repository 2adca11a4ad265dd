/*
 * Builds the dialog's bilingual text table on the first call and returns a reference to that one
 * table from then on. Caption entries are keyed by control name and Ids entries by message number,
 * and both take the German text before the English one.
 */
#include "results/export/export_dialog_texts.h"

namespace tf {

const WindowTexts& ExportDialogTexts() {
    // The lambda runs once, on the first call, and its result becomes the static object. C++ makes
    // this initialisation safe against concurrent first calls, and the returned reference stays
    // valid until the program ends.
    static const WindowTexts texts = [] {
        WindowTexts t;
        t.Caption("exp_dlg", "Export:", "Export:")
            .Caption("CheckRTF", "RTF- Format (Rich Text)", "RTF format (Rich Text Format)")
            .Caption("Checkcsv", "CSV-Format", "CSV format")
            .Caption("Label3", "Separator:", "Separator:")
            .Caption("Checkunicode", "Unicode-Format", "Unicode format")
            .Caption("Label4", "Separator:", "Separator:")
            .Caption("Checkhtml", "HTML-Format", "HTML format")
            .Caption("Checkdoc", "DOC-Format (MS Word 97 / 2000 / XP)", "DOC format (MS Word 97 / 2000 /  XP)")
            .Caption("Checkxls", "XLS-Format (MS Excel 97 / 2000 / XP)", "XLS format (MS Excel 97 / 2000 / XP)")
            .Caption("Checkxml", "XML-Format", "XML format")
            .Caption("BuXMLSettings", "Einstellung f\u00FCr XML hier anpassen", "Modify settings for XML")
            .Caption("check_autoexport", "Automatisch nach Suche exportieren", "Automatically export after search")
            .Caption("Buhelp", "Hilfe", "Help")
            .Caption("buexport", "Exportieren", "Export")
            .Caption("buclose", "Schlie\u00DFen", "Close")
            .Caption("sLabel1", "Gesamtfortschritt:", "Total progress:")
            .Caption("Label1", "Unterst\u00FCtzte Formate:", "Supported formats:")
            .Caption("Label2", "Dieser Vorgang kann einige Minuten dauern!", "This job will take several minutes!");
        // One message can run over several numbers: 0 to 2 form a single question, and German 12
        // breaks off mid-sentence for 13 to finish, while English 12 is a sentence of its own.
        // Change or translate such numbers as a group, and keep the numbers as they are, since
        // they are the keys.
        t.Ids(0, "Es wurden mehr als 1000 Dateien gefunden. Ein Exportieren der",
              "Tandriflex found more than 1000 files. An Export to")
            .Ids(1, "Dateiliste speziell nach Word kann sehr lange dauern.",
                 "the format of MS Word may take several minutes.")
            .Ids(2, "Wollen Sie wirklich in das DOC-Format exportieren?", "Would you really export to DOC format?")
            .Ids(12, "Es konnten nicht alle unterst\u00FCtzten Exportformate abgespeichert ",
                 "Not all formats are supported by your system.")
            .Ids(13, "werden. Zum Beispiel, weil kein MS Office-Paket gefunden wurde.",
                 "For example, you don`t have installed MS Office.")
            .Ids(14, "Nicht geschrieben:", "Not written:")
            .Ids(23, "Sie m\u00FCssen ein Zeichen als Separator definieren.",
                 "You must define only one character as separator.")
            .Ids(24, "Meistens ist das ein Komma oder Semikolon!", "In the most cases it is a comma or semicolon!");
        return t;
    }();
    return texts;
}

}  // namespace tf
