/*
 * Writes the results as an HTML page with an environment table and a table of groups and files.
 * The header file is read and checked before the output is opened, so a failure there touches
 * nothing on disk. After that the rows go out without a check on each one, because
 * ExportFileWriter remembers a failed write and Commit delivers the verdict for the whole page.
 */
#include "results/export/export_html.h"

#include <array>
#include <vector>

#include "results/export/export_escape.h"
#include "results/export/export_file.h"
#include "results/export/export_gauge.h"
#include "results/export/export_snapshot.h"
#include "platform/file_reader.h"
#include "services/clock.h"

namespace tf {

namespace {

// Cuts at each line feed and drops one carriage return before it. Empty lines inside the text are
// kept, but a final line break adds none: "a\r\nb\r\n" gives "a" and "b", and empty text gives no
// lines.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // The writer appends CR LF to each line, so a carriage return kept here would come out
        // twice.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The caption comes from the snapshot's column with Index 3. If the snapshot has no such column,
// the default set supplies it, and there the date column must stand at position 3, since the
// access is not checked.
std::string DateColumnCaption(const ExportSnapshot& snap) {
    for (const auto& col : snap.Columns)
        if (col.Index == 3)
            return col.Caption;
    return DefaultExportColumns(snap.Language, snap.DateIsAccess)[3].Caption;
}

}  // namespace

ExportOutcome ExportHtml(const ExportSnapshot& snap, ExportGauge& gauge) {
    const QDateTime now = LocalNow();
    ExportOutcome outcome{ExportFileName(ExportFormat::Html, snap, now), false};

    std::string header;
    // The two parts are joined without a separator, so ProgramFolder must end with one.
    if (!ReadWholeFileText(snap.ProgramFolder + "Header.css", header))
        return outcome;
    const std::vector<std::string> headerLines = SplitLines(header);
    // At least two lines are required. A single line that ends in a line break still counts as one
    // and stops the export.
    if (headerLines.size() <= 1)
        return outcome;

    ExportFileWriter out(outcome.FileName);
    if (!out.Open())
        return outcome;
    for (const auto& line : headerLines)
        out.Line(line);

    const bool german = snap.Language == LangGerman;
    out.Line("<table class=\"default\" width=\"737\" bgcolor=\"#ECE9D8\" caption=\"Environment\" border=\"1\" "
             "frame=box cellspacing=\"0\" cellpadding=1>");
    out.Line(std::string("<th class=\"header\" height=\"17px\" align=center colspan=\"2\" bgcolor=\"yellow\">") +
             (german ? "Umgebung" : "Environment") + "</th>");
    // Labels and values are paired by position, so index 3 puts "Version of job file:" beside "6".
    // A new row needs an entry at the same place in both arrays and a new size for both.
    const std::array<std::pair<const char*, const char*>, 9> labels{{
        {"Datum:", "Date:"},
        {"Ergebnis:", "Result:"},
        {"Jobdatei:", "Job file:"},
        {"Version der Jobdatei:", "Version of job file:"},
        {"Beschreibung:", "Description:"},
        {"Version von Tandriflex:", "Version of Tandriflex:"},
        {"Datum beschreibt:", "Date describes:"},
        {"Tandriflex Edition:", "Tandriflex edition:"},
        {"Benutzername:", "Username:"},
    }};
    // The compiler does not report a missing value: std::array fills the rest with empty strings,
    // and the last rows would stay blank.
    const std::array<std::string, 9> values{
        DateTimeText(now, snap.Format), snap.CounterText, snap.JobFile, "6", snap.JobDescription,
        snap.ProgramVersion, DateColumnCaption(snap), "Prevalux", snap.UserName,
    };
    for (size_t i = 0; i < labels.size(); ++i) {
        out.Line("<tr>");
        out.Line(std::string("<td width=\"150\">") + (german ? labels[i].first : labels[i].second) + "</td>");
        out.Line("<td width=\"450\">" + HtmlText(values[i]) + "</td>");
        out.Line("</tr>");
    }
    out.Line("</table>");

    out.Line("<table class=\"default\" bgcolor=\"#ECE9D8\" caption=\"Tandriflex Prevalux\"border=\"1\" frame=box "
             "cellspacing=\"0\" cellpadding=4>");
    out.Line("<tr class=\"header\" style=\"padding-left:0px;padding-right:0px;\">");
    // The table has five columns. The first heading spans two of them, because each file row
    // starts with a narrow "+" cell before the name, and a group row spans all five.
    if (german)
        out.Line("<th height=\"17px\" align=left colspan=\"2\" bgcolor=\"yellow\" width=\"200px\">Hash / Dateiname</th>"
                 "<th height=\"17px\" align=right bgcolor=\"yellow\" width=\"95px\">Gr&ouml;sse (Bytes)</th>"
                 "<th height=\"17px\" align=left bgcolor=\"yellow\" width=\"306px\">Dateipfad</th>"
                 "<th height=\"17px\" align=center bgcolor=\"yellow\" width=\"105px\">Datum</th></tr>");
    else
        out.Line("<th height=\"17px\" align=left colspan=\"2\" bgcolor=\"yellow\" width=\"200px\">Hash / file name</th>"
                 "<th height=\"17px\" align=right bgcolor=\"yellow\" width=\"95px\">Size (bytes)</th>"
                 "<th height=\"17px\" align=left bgcolor=\"yellow\" width=\"306px\">File path</th>"
                 "<th height=\"17px\" align=center bgcolor=\"yellow\" width=\"105px\">Date</th></tr>");

    const auto total = static_cast<int>(snap.NodeCount());
    gauge.Setup(0, 5, total);
    int i = 0;
    // Only every fifth group or file moves the bar, so 12 of them give two steps and the end
    // position is set after the loop. Unlike the Word export, this one does not call Pump.
    const auto visit = [&] {
        if (++i % 5 == 0)
            gauge.StepIt();
    };
    for (const auto& group : snap.Groups) {
        visit();
        out.Line("<tr class=\"crc\">");
        out.Line("<td class=\"groupborder\" bgcolor=\"#DDDDDD\" align=left colspan=\"5\">" + HtmlText(group.Checksum) +
                 "</td>");
        out.Line("</tr>");
        for (const auto& file : group.Files) {
            visit();
            out.Line("<tr class=\"default\">");
            out.Line("<td>+</td>");
            out.Line("<td class=\"normalborder\" align=left>" + HtmlText(file.Data.Name) + "</td>");
            out.Line("<td class=\"normalborder\" align=right>" + std::to_string(file.Data.Size) + "</td>");
            // A file in a system folder gets a red path cell, and the rest of its row looks like
            // any other.
            out.Line(std::string(file.InSystemFolder ? "<td class=\"normalborder\" bgcolor=\"red\" align=left>"
                                                     : "<td class=\"normalborder\" align=left>") +
                     HtmlText(file.Folder) + "</td>");
            // The date text depends on the format settings, so it is escaped like the names and
            // paths.
            out.Line("<td class=\"normalborder\" align=center>" + HtmlText(DateCellText(file.Data.Date, snap.Format)) +
                     "</td>");
            out.Line("</tr>");
        }
    }
    out.Line("</table>");
    // The bar is filled before Commit, so it reaches its end even when the file cannot be put in
    // place.
    gauge.SetPosition(total);
    outcome.Written = out.Commit();
    return outcome;
}

}  // namespace tf
