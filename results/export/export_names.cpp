/*
 * Forms the export file names and the date texts that go into the exports. The snapshot overload
 * of ExportFileName passes its settings to the folder overload, which joins the folder with either
 * the fixed name or a date stamp plus that name's extension. Callers supply the time, so a name
 * and the text inside the file can show the same moment.
 */
#include "results/export/export_names.h"

#include "platform/folder_path.h"
#include "results/export/export_snapshot.h"
#include "results/tree_cells.h"
#include "services/clock.h"
#include "services/qkutils.h"
#include "services/sysinfo.h"

namespace tf {

std::string ExportDateStamp(const QDateTime& time, bool german) {
    // Hyphens replace colons, which Windows does not allow in file names. For 3 February 2024,
    // 14:05:09, the German stamp starts 03-02-2024 and the other 02-03-2024.
    const QString pattern = german ? QStringLiteral("dd-MM-yyyy-HH-mm-ss") : QStringLiteral("MM-dd-yyyy-HH-mm-ss");
    return time.toString(pattern).toStdString();
}

std::string ExportDateStamp() { return ExportDateStamp(LocalNow(), IsGermanLocale()); }

std::string FixedExportName(ExportFormat format) {
    switch (format) {
    case ExportFormat::Csv: return "results.csv";
    case ExportFormat::Rtf: return "results.rtf";
    case ExportFormat::Unicode: return "results.uni";
    case ExportFormat::Html: return "Results.html";
    case ExportFormat::Doc: return "Results.doc";
    case ExportFormat::Xls: return "results.xls";
    case ExportFormat::Xml: return "results.xml";
    }
    // A new format needs its own case above, because ExportExtension expects a dot in the name and
    // its substr throws on an empty one.
    return {};
}

std::string ExportExtension(ExportFormat format) {
    const std::string name = FixedExportName(format);
    return name.substr(name.rfind('.'));
}

std::string ExportFileName(ExportFormat format, const std::string& folder, bool dated, const QDateTime& time,
                           bool germanStamp) {
    const std::string base = AddBackslash(folder);
    return dated ? base + ExportDateStamp(time, germanStamp) + ExportExtension(format)
                 : base + FixedExportName(format);
}

std::string ExportFileName(ExportFormat format, const ExportSnapshot& snapshot, const QDateTime& time) {
    return ExportFileName(format, snapshot.ExportFolder, snapshot.DatedNames, time, snapshot.GermanLocale);
}

std::string DateTimeText(const QDateTime& time, const FormatSettings& format) {
    std::string text = time.date().toString(QString::fromStdString(format.ShortDateFormat)).toStdString();
    // Exactly midnight counts as a date without a time, so only the date is shown.
    if (time.time() != QTime(0, 0))
        text += " " + time.time().toString(QString::fromStdString(format.LongTimeFormat)).toStdString();
    return text;
}

std::string DateCellText(double days, const FormatSettings& format) { return DateText(days, format); }

}  // namespace tf
