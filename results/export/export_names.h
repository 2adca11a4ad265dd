#pragma once
#include <QDateTime>
#include <string>

#include "services/format_settings.h"

namespace tf {

struct ExportSnapshot;

// The formats of an export run, in the order the run writes them.
enum class ExportFormat { Csv, Rtf, Unicode, Html, Doc, Xls, Xml };

// What a writer did: the file it wrote or meant to write, and whether that file is complete.
struct ExportOutcome {
    std::string FileName;
    bool Written = false;
};

// "dd-mm-yyyy-hh-mm-ss" (German user formats) or "mm-dd-yyyy-hh-mm-ss" of Time, 24-hour clock.
std::string ExportDateStamp(const QDateTime& time, bool german);
// The same for the local clock now and the user's formats.
std::string ExportDateStamp();

// The fixed name of a format: "results.csv", "Results.html", ... ("results.xml" for XML).
std::string FixedExportName(ExportFormat format);
// The extension of a dated name, with its point.
std::string ExportExtension(ExportFormat format);
// Folder (a trailing "/" ensured) + the fixed name, or + the date stamp and extension when Dated.
std::string ExportFileName(ExportFormat format, const std::string& folder, bool dated, const QDateTime& time,
                           bool germanStamp);
// The same with the snapshot's folder and preference.
std::string ExportFileName(ExportFormat format, const ExportSnapshot& snapshot, const QDateTime& time);

// A moment in the short date format, a blank and the long time format; the time left out when it
// is exactly midnight. What the result tree's date column shows.
std::string DateTimeText(const QDateTime& time, const FormatSettings& format);
// The same for a record's date (days since 1899-12-30), as the result tree's date column shows it.
std::string DateCellText(double days, const FormatSettings& format);

}  // namespace tf
