/*
 * Types the results into a Word document through a chain of calls that each report success.
 * ExportDoc creates the Word object and the file name, then hands both to TypeDocument, which
 * types and saves and gives up at the first refused call. Quit follows in either case, and the
 * export counts as written only when typing, saving and quitting all succeeded. One time value
 * serves both the file name and the title, so the two agree.
 */
#include "results/export/export_doc.h"

#include "results/export/export_gauge.h"
#include "results/export/export_snapshot.h"
#include "services/clock.h"

namespace tf {

namespace {

// Blue sits in the highest of the three colour bytes: 255 * 65536 = 16711680.
constexpr int32_t kBlue = 16711680;

struct DocLabels {
    const char* Name;
    const char* Size;
    const char* Path;
    const char* Date;
};

DocLabels LabelsFor(bool german, bool dateIsAccess) {
    if (german)
        return {"Dateiname:", "Dateigr\u00F6\u00DFe:", "Dateipfad:",
                dateIsAccess ? "Letzter Zugriff:" : "Letzte \u00C4nderung:"};
    return {"File name:", "File size:", "File path:", dateIsAccess ? "Last access:" : "Last change:"};
}

bool TypeDocument(WordApplication& w, const ExportSnapshot& snap, const std::string& fileName, const QDateTime& now,
                  ExportGauge& gauge) {
    const int total = static_cast<int>(snap.NodeCount());
    if (!w.DocumentsAdd() || !w.SetVisible(false))
        return false;
    int split = 0;
    if (!w.SplitSpecial(split) || (split != 0 && !w.ClosePane(2)))
        return false;
    int type = 0;
    if (!w.ViewType(type))
        return false;
    bool toPrintLayout = type == 1;
    // Types 1, 2 and 5 lead to a switch to type 3, and other types stay as they are. With type 5,
    // the comparisons with 1 and 2 fail, the one with 5 succeeds, and SetViewType(3) follows.
    for (const int other : {2, 5}) {
        if (toPrintLayout)
            break;
        if (!w.ViewType(type))
            return false;
        toPrintLayout = type == other;
    }
    if ((toPrintLayout && !w.SetViewType(3)) || !w.SetSeekView(0))
        return false;

    const bool german = snap.Language == LangGerman;
    if (!w.SetFontName("Times New Roman") || !w.SetFontSize(12) || !w.SetFontBold(true) || !w.SetFontUnderline(true))
        return false;
    const std::string title =
        (german ? "Tandriflex Prevalux Exportdatei, erstellt am " : "Tandriflex Prevalux export file, created on ") +
        DateTimeText(now, snap.Format);
    if (!w.TypeText(title) || !w.TypeParagraph() || !w.TypeText("Version: " + snap.ProgramVersion) ||
        !w.TypeParagraph())
        return false;
    if (!w.SetFontName("Arial") || !w.SetFontSize(10) || !w.SetFontBold(true) || !w.SetFontUnderline(false))
        return false;

    gauge.Setup(1, 5, total);
    const DocLabels labels = LabelsFor(german, snap.DateIsAccess);
    int i = 0;
    // Groups and files count alike, and every fifth one moves the bar and lets window events run.
    // With 12 visits that happens at 5 and 10, so the bar is set to its end separately after
    // saving.
    const auto visit = [&] {
        if (++i % 5 == 0) {
            gauge.StepIt();
            gauge.Pump();
        }
    };
    for (const auto& group : snap.Groups) {
        visit();
        // The whole font is set again for each group because the file lines before it left small,
        // plain, black text behind.
        if (!w.SetFontSize(10) || !w.SetFontBold(true) || !w.SetFontColor(kBlue) || !w.SetFontUnderline(true) ||
            !w.TypeParagraph() || !w.TypeText("Hash: " + group.Checksum) || !w.TypeParagraph() || !w.TypeParagraph())
            return false;
        for (const auto& file : group.Files) {
            visit();
            if (!w.SetFontSize(8) || !w.SetFontBold(false) || !w.SetFontColor(0) || !w.SetFontUnderline(false))
                return false;
            const std::string lines[] = {
                std::string(labels.Name) + " " + file.Data.Name,
                std::string(labels.Size) + " " + std::to_string(file.Data.Size),
                std::string(labels.Path) + " " + file.Folder,
                std::string(labels.Date) + " " + DateCellText(file.Data.Date, snap.Format),
            };
            for (const auto& line : lines)
                if (!w.TypeText(line) || !w.TypeParagraph())
                    return false;
            if (!w.TypeParagraph())
                return false;
        }
    }
    // Reached only when every call before it succeeded, so a document typed in part is not saved.
    if (!w.SaveAs(fileName))
        return false;
    gauge.SetPosition(total);
    return true;
}

}  // namespace

ExportOutcome ExportDoc(const ExportSnapshot& snap, ExportGauge& gauge, const WordFactory& word) {
    std::unique_ptr<WordApplication> w = word ? word() : nullptr;
    const QDateTime now = LocalNow();
    ExportOutcome outcome{ExportFileName(ExportFormat::Doc, snap, now), false};
    // Without Word the bar still runs to its end, and the outcome carries the file name with
    // Written false.
    if (!w) {
        gauge.SetPosition(static_cast<int>(snap.NodeCount()));
        return outcome;
    }
    // The result is kept instead of returned at once because Quit must still follow. Quit also
    // stands left of the && below, so failed typing cannot skip it.
    const bool typed = TypeDocument(*w, snap, outcome.FileName, now, gauge);
    // Quit in every case; a refused quit leaves nothing behind here, so it only spoils the result.
    outcome.Written = w->Quit() && typed;
    return outcome;
}

}  // namespace tf
