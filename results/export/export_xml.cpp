/*
 * Writes a result snapshot as XML in one of two layouts, picked by ExportXml from the revision
 * number. Both writers open the file, write a head with job data and totals, then pass Walk two
 * callbacks that write the groups and files. A group's end tag is written when the next group
 * starts, so after Walk the writer still has to close the last one. Whether the export counts as
 * written is settled by the final Commit; a file that cannot be opened ends the call before the
 * gauge is set up.
 */
#include "results/export/export_xml.h"

#include <QString>

#include "platform/folder_path.h"
#include "results/export/export_escape.h"
#include "results/export/export_file.h"
#include "results/export/export_gauge.h"
#include "results/export/export_snapshot.h"
#include "services/clock.h"
#include "services/qkutils.h"

namespace tf {

namespace {

// The encoding declared here binds every byte that follows; the literals written directly are
// plain ASCII, while variable texts go through XmlText or XmlCData.
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\" ?>";

// Only the text is escaped. The name goes in as it is, so it has to be a valid tag name.
std::string Element(const char* name, const std::string& text) {
    return std::string("<") + name + ">" + XmlText(text) + "</" + name + ">";
}

std::string CDataElement(const char* name, const std::string& text) {
    return std::string("<") + name + ">" + XmlCData(text) + "</" + name + ">";
}

// The extension of a name with its point, lower-cased; empty when the name has none.
std::string LowerExtension(const std::string& name) {
    // The last point counts: "a.tar.GZ" gives ".gz", and ".profile" is all extension. Folding case
    // through QString also covers letters outside ASCII.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    return QString::fromUtf8(name.substr(dot)).toLower().toStdString();
}

// Visits the nodes in tree order, stepping the gauge and letting window events run at every fifth.
template <typename OnGroup, typename OnFile>
void Walk(const ExportSnapshot& snap, ExportGauge& gauge, OnGroup onGroup, OnFile onFile) {
    // Counts groups and files together, so a first group with four files makes its first step at
    // the fourth file, before that file is written.
    int i = 0;
    const auto visit = [&] {
        if (++i % 5 == 0) {
            gauge.StepIt();
            gauge.Pump();
        }
    };
    for (const auto& group : snap.Groups) {
        visit();
        onGroup(group);
        for (const auto& file : group.Files) {
            visit();
            onFile(file);
        }
    }
}

}  // namespace

// Starting at index 1 leaves out a group's first file and passes over empty groups. With three
// files of 100 bytes, the last without a check box, the sum is 100. Sizes of zero or less are
// skipped, so the cast to unsigned cannot turn a negative size into a huge one.
uint64_t SumDuplicateSpace(const ExportSnapshot& snap) {
    uint64_t sum = 0;
    for (const auto& group : snap.Groups)
        for (size_t i = 1; i < group.Files.size(); ++i)
            if (group.Files[i].HasCheckBox && group.Files[i].Data.Size > 0)
                sum += static_cast<uint64_t>(group.Files[i].Data.Size);
    return sum;
}

int XmlRevisionOf(const std::string& revisionText) { return revisionText == "2" ? 2 : 1; }

ExportOutcome WriteXmlRevision1(const std::string& fileName, const ExportSnapshot& snap, ExportGauge& gauge) {
    const QDateTime now = LocalNow();
    ExportOutcome outcome{fileName, false};
    ExportFileWriter out(fileName);
    if (!out.Open())
        return outcome;
    const bool german = snap.Language == LangGerman;
    out.Line(kDeclaration);
    out.Line(std::string("<!--") +
             (german ? "Suchergebnisse von Tandriflex Prevalux vom " : "Search results of Tandriflex Prevalux at ") +
             XmlText(DateTimeText(now, snap.Format)) + "-->");
    out.Line("<Tandriflex>");
    out.Line("<Environment>");
    out.Line("<Revision>1.0</Revision>");
    out.Line(Element("Description", snap.JobDescription));
    out.Line(Element("Version_of_DLL", snap.ProgramVersion));
    out.Line(CDataElement("Jobfile", snap.JobFile));
    out.Line("<Version_of_Jobfile>6</Version_of_Jobfile>");
    out.Line("<Result>");
    // Revision 2 fills its FILES_TOTAL from PreCountTotal instead, so the two layouts can state
    // different numbers.
    out.Line(Element("Files_Total", std::to_string(snap.FileCount)));
    out.Line(Element("Duplicates", std::to_string(snap.ResultCount)));
    out.Line("</Result>");
    out.Line("</Environment>");

    const auto total = static_cast<int>(snap.NodeCount());
    gauge.Setup(0, 5, total);
    // n runs on through the whole document, m starts again in each group; both become part of the
    // tag names.
    int n = 0;
    int m = 0;
    Walk(
        snap, gauge,
        [&](const ExportGroup&) {
            // The end tag needs the number before the increment: the second group first closes
            // Group1, then opens Group2.
            if (n > 0)
                out.Line("</Group" + std::to_string(n) + ">");
            out.Line("<Group" + std::to_string(++n) + ">");
            m = 0;
        },
        [&](const ExportFile& file) {
            const std::string tag = "File" + std::to_string(++m);
            out.Line("<" + tag + ">");
            out.Line(Element("Checksum", file.Data.Checksum));
            out.Line(CDataElement("Path", file.Folder));
            out.Line(CDataElement("Filename", file.Data.Name));
            out.Line(Element("Size", std::to_string(file.Data.Size)));
            out.Line(Element("LastAccess", DateCellText(file.Data.Date, snap.Format)));
            out.Line("</" + tag + ">");
        });
    if (n > 0)
        out.Line("</Group" + std::to_string(n) + ">");
    out.Line("<Additional>");
    out.Line(Element("Version_of_Tandriflex", snap.ProgramVersion));
    out.Line("<EDITION>Prevalux</EDITION>");
    out.Line(Element("Username", snap.UserName));
    out.Line("</Additional>");
    out.Line("</Tandriflex>");
    // Walk steps at each fifth node only, so up to four nodes can remain uncounted at the end.
    gauge.SetPosition(total);
    outcome.Written = out.Commit();
    return outcome;
}

ExportOutcome WriteXmlRevision2(const ExportSnapshot& snap, ExportGauge& gauge) {
    // One reading of the clock supplies the file name, the UID and the DATE elements, so they
    // cannot fall into different minutes.
    const QDateTime now = LocalNow();
    const std::string stamp = ExportDateStamp(now, snap.GermanLocale);
    ExportOutcome outcome{AddBackslash(snap.ExportFolder) + stamp + ".xml", false};
    ExportFileWriter out(outcome.FileName);
    if (!out.Open())
        return outcome;
    const bool german = snap.Language == LangGerman;
    out.Line(kDeclaration);
    out.Line("<!DOCTYPE SEARCH SYSTEM \"Search.dtd\">");
    out.Line(std::string("<!--") +
             (german ? "Suchergebnisse von Tandriflex Prevalux" : "Search results of Tandriflex Prevalux") + "-->");
    out.Line("<SEARCH>");
    out.Line(Element("UID", stamp) + " <!--Unique Identifier-->");
    out.Line("<DATE>");
    out.Line(Element("DAY", std::to_string(now.date().day())));
    out.Line(Element("MONTH", std::to_string(now.date().month())));
    out.Line(Element("YEAR", std::to_string(now.date().year())));
    out.Line(Element("HOUR", std::to_string(now.time().hour())));
    out.Line(Element("MINUTE", std::to_string(now.time().minute())));
    out.Line("</DATE>");
    out.Line("<ENVIRONMENT>");
    out.Line("<JOB>");
    out.Line(Element("DESCRIPTION", snap.JobDescription));
    out.Line(CDataElement("FILENAME", snap.JobFile));
    out.Line("<RESULT>");
    out.Line(Element("FILES_TOTAL", std::to_string(snap.PreCountTotal)));
    out.Line(Element("DUPLICATES", std::to_string(snap.ResultCount)));
    out.Line("<!--Used disk space of all duplicates in bytes (INT64)-->");
    out.Line(Element("DBLSPACE", std::to_string(SumDuplicateSpace(snap))));
    out.Line("<!--HASHTYPE: 0 = CRC32, 1 = MD5, 2 = SHA-1 -->");
    out.Line(Element("HASHTYPE", std::to_string(snap.HashType)));
    out.Line("<!--DATETYPE: 1 = Last access, 2 = Last change -->");
    out.Line(snap.DateIsAccess ? "<DATETYPE>1</DATETYPE>" : "<DATETYPE>2</DATETYPE>");
    out.Line("</RESULT>");
    out.Line("<ACTION>Search</ACTION>");
    out.Line("</JOB>");
    out.Line("<VERSIONS>");
    out.Line("<XMLREVISION>2.0</XMLREVISION>");
    out.Line(Element("TANDRIFLEX", snap.ProgramVersion));
    out.Line("<JOBFILE>6</JOBFILE>");
    out.Line("</VERSIONS>");
    out.Line("<EDITION>Prevalux</EDITION>");
    out.Line(Element("USER", snap.UserName));
    out.Line("</ENVIRONMENT>");

    // Lower-cased once: the grid is the same for every file. The grid's empty row for a new entry
    // is no entry: it would give every file without an extension an empty priority.
    std::vector<std::pair<std::string, std::string>> priorities;
    // With priorities switched off the list stays empty and no PRIORITY element is written. A row
    // with a priority but no extension is kept: its empty text equals what LowerExtension gives
    // for a name without a point.
    if (snap.UsePriority)
        for (const auto& entry : snap.Priorities)
            if (!entry.Extension.empty() || !entry.Priority.empty())
                priorities.emplace_back(QString::fromUtf8(entry.Extension).toLower().toStdString(), entry.Priority);

    const auto total = static_cast<int>(snap.NodeCount());
    gauge.Setup(0, 1, total);
    bool open = false;
    Walk(
        snap, gauge,
        [&](const ExportGroup&) {
            if (open)
                out.Line("</GROUP>");
            out.Line("<GROUP>");
            open = true;
        },
        [&](const ExportFile& file) {
            out.Line("<FILE>");
            out.Line(Element("HASH", file.Data.Checksum));
            out.Line(CDataElement("PATH", file.Folder));
            out.Line(CDataElement("NAME", file.Data.Name));
            out.Line(Element("SIZE", std::to_string(file.Data.Size)));
            out.Line(Element("DATES", DateCellText(file.Data.Date, snap.Format)));
            // Extensions are compared whole, point included: a row ".jpg" matches "A.JPG", a row
            // "jpg" does not. The loop goes on after a match, so two rows for one extension give
            // two PRIORITY elements, in the order of the rows.
            if (!priorities.empty()) {
                const std::string ext = LowerExtension(file.Data.Name);
                for (const auto& [extension, priority] : priorities)
                    if (extension == ext)
                        out.Line(Element("PRIORITY", priority));
            }
            out.Line("</FILE>");
        });
    if (open)
        out.Line("</GROUP>");
    out.Line("</SEARCH>");
    gauge.SetPosition(total);
    outcome.Written = out.Commit();
    return outcome;
}

ExportOutcome ExportXml(int revision, const ExportSnapshot& snap, ExportGauge& gauge) {
    if (revision == 1)
        return WriteXmlRevision1(AddBackslash(snap.ExportFolder) + "results.xml", snap, gauge);
    if (revision == 2)
        return WriteXmlRevision2(snap, gauge);
    // The empty name is the sign that nothing was written, since Written is true here.
    return {{}, true};
}

}  // namespace tf
