/*
 * Writes a fixed-layout text report for a search without duplicates and hands back its path. The
 * path is returned only after a successful commit, so an empty result means failure, whether
 * opening or committing went wrong.
 */
#include "results/export/nothing_found_log.h"

#include "platform/folder_path.h"
#include "results/export/export_file.h"
#include "results/export/export_names.h"
#include "services/clock.h"
#include "services/qkutils.h"

namespace tf {

std::string WriteNothingFoundLog(const std::string& exportFolder, const std::string& jobFile,
                                 const std::vector<std::string>& searchPaths, bool germanLocale) {
    // One reading of the clock, so that the name and the date line agree.
    const std::string stamp = ExportDateStamp(LocalNow(), germanLocale);
    // The stamp serves in the name as well as in the text, so its format has to stay valid in a
    // file name.
    const std::string fileName = AddBackslash(exportFolder) + "Nothing found on " + stamp + ".log";
    // Round brackets matter: braces would build a two-character string from the codes 60 and '-'
    // instead of 60 dashes.
    const std::string rule(60, '-');
    ExportFileWriter out(fileName);
    if (!out.Open())
        return {};
    out.Line("-----------  Tandriflex result information  ----------------");
    out.Line(rule);
    out.Line("Date/Time: " + stamp);
    out.Line("Jobfile  : " + jobFile);
    out.Line(rule);
    out.Line("Search paths:");
    out.Line("");
    for (const auto& path : searchPaths)
        out.Line(path);
    out.Line("");
    out.Line(rule);
    out.Line("Result:");
    out.Line("");
    out.Line("0 files are identical");
    out.Line(rule);
    out.Line("None of the given formats was exported. Old search results  ");
    out.Line("are not overwritten!");
    out.Line(rule);
    out.Line("   Please, use other settings or try it later once again.   ");
    return out.Commit() ? fileName : std::string();
}

}  // namespace tf
