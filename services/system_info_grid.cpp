/*
 * Gathers the value column of the system-information grid as texts and turns finished rows into an
 * HTML page. The values are positional: SystemInfoValues appends them in row order, so a value
 * that cannot be had still needs a text in its place, or all later ones would move up a row.
 * System data is read below the Roots of the given sources, number and date formats come from the
 * current format settings.
 */
#include "services/system_info_grid.h"

#include <QString>
#include <malloc.h>

#include "services/clock.h"
#include "services/cpu_memory.h"
#include "services/format_settings.h"
#include "services/qkutils.h"
#include "services/size64.h"
#include "services/steplog.h"
#include "services/sysinfo.h"
#include "services/version_info.h"

namespace tf {

namespace {

std::string DateTimeNow() {
    const FormatSettings& f = CurrentFormat();
    return LocalNow().toString(QString::fromStdString(f.ShortDateFormat + " " + f.LongTimeFormat)).toStdString();
}

// Cells may hold paths that are not valid UTF-8: those bytes become replacement characters.
std::string Escape(const std::string& text) { return QString::fromUtf8(text).toHtmlEscaped().toStdString(); }

}  // namespace

// Scale grows by tens until kb / scale has at most eight digits, and the remainder then rounds
// half up. 123456789 gives scale 10, quotient 12345678 and remainder 9, so 123456790 is shown;
// values below 100000000 stay exact.
std::string MemoryKBytesText(uint64_t kb, char separator) {
    uint64_t scale = 1;
    for (uint64_t v = kb; v >= 100000000; v /= 10)
        scale *= 10;
    uint64_t rounded = scale == 1 ? kb : (kb / scale + (kb % scale >= scale / 2 ? 1 : 0)) * scale;
    return SizeToText(static_cast<int64_t>(rounded), separator) + " kBytes";
}

std::vector<std::string> SystemInfoValues(const SystemInfoSources& s) {
    std::vector<std::string> v;
    v.reserve(SystemInfoRowCount);
    v.push_back(DateTimeNow());
    v.push_back(GetOSDescription());
    v.push_back(CurrentOSInfo().OSVersionNumber);
    v.push_back(GetSystemLanguage(s.Roots));
    for (const char* file : VersionedProgramFiles)
        v.push_back(GetFileVersionText(s.ProgramFolder + file));
    // An unknown processor count becomes an empty text, which keeps row 8 filled.
    const auto processors = GetSystemInfoValue(SysInfoProcessorCount, s.Roots);
    v.push_back(processors ? std::to_string(*processors) : std::string());
    // One reading serves all the memory rows, so total, free and load belong to the same moment.
    const MemoryStatus m = ReadMemoryStatus(s.Roots);
    const char sep = CurrentFormat().ThousandSeparator;
    v.push_back(MemoryKBytesText(m.TotalPhys, sep));
    v.push_back(MemoryKBytesText(m.AvailPhys, sep));
    // The C library's allocator: free bytes it holds; it keeps no error code.
    const struct mallinfo2 heap = ::mallinfo2();
    v.push_back(FormatThousandsShown(static_cast<int64_t>(heap.fordblks)) + " Bytes");
    // Row 12 has no value here; the dash holds its place.
    v.push_back("-");
    v.push_back(FormatThousandsShown(static_cast<int64_t>(m.TotalPageFile)) + " kBytes");
    v.push_back(std::to_string(m.MemoryLoad) + " %");
    v.push_back(FormatThousandsShown(static_cast<int64_t>(m.AvailVirtual)) + " kBytes");
    v.push_back(s.ExportFolder);
    return v;
}

std::string SystemGridHtml(const std::vector<GridRow>& rows) {
    std::string html =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Tandriflex</title>\n</head>\n<body>\n"
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n";
    for (size_t r = 0; r < rows.size(); ++r) {
        const char* cell = r == 0 ? "th" : "td";
        html += "<tr>";
        for (const std::string& text : rows[r])
            html += std::string("<") + cell + ">" + Escape(text) + "</" + cell + ">";
        html += "</tr>\n";
    }
    html += "</table>\n</body>\n</html>\n";
    return html;
}

}  // namespace tf
