#include "results/export/export_xls.h"

#include <bit>
#include <cstring>

#include "results/export/export_escape.h"
#include "results/export/export_file.h"
#include "results/export/export_gauge.h"
#include "results/export/export_snapshot.h"
#include "services/clock.h"

namespace tf {

namespace {

void Put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

void CellHeader(std::string& out, uint16_t type, uint16_t length, uint16_t column, uint16_t row) {
    Put16(out, type);
    Put16(out, length);
    Put16(out, row);
    Put16(out, column);
    Put16(out, 0);  // cell format
}

constexpr int64_t kRkLimit = int64_t{1} << 29;
constexpr size_t kLabelMaxText = 0xFFFF - 8;

}  // namespace

void XlsWriteBof(std::string& out, uint16_t build) {
    Put16(out, 0x0809);
    Put16(out, 8);
    Put16(out, 0x0000);  // version
    Put16(out, 0x0010);  // worksheet
    Put16(out, build);
    Put16(out, 0x0000);  // year
}

void XlsWriteCodepage(std::string& out, uint16_t codepage) {
    Put16(out, 0x0042);
    Put16(out, 2);
    Put16(out, codepage);
}

void XlsWriteLabel(std::string& out, uint16_t column, uint16_t row, std::string_view utf8Text) {
    std::string text = ToCp1252(utf8Text);
    if (text.size() > kLabelMaxText)
        text.resize(kLabelMaxText);
    const auto n = static_cast<uint16_t>(text.size());
    CellHeader(out, 0x0204, static_cast<uint16_t>(8 + n), column, row);
    Put16(out, n);
    out += text;
}

void XlsWriteRk(std::string& out, uint16_t column, uint16_t row, int32_t value) {
    CellHeader(out, 0x027E, 10, column, row);
    Put32(out, static_cast<uint32_t>(value) * 4u + 2u);
}

void XlsWriteNumber(std::string& out, uint16_t column, uint16_t row, double value) {
    CellHeader(out, 0x0203, 14, column, row);
    const auto bits = std::bit_cast<uint64_t>(value);
    Put32(out, static_cast<uint32_t>(bits & 0xFFFFFFFFu));
    Put32(out, static_cast<uint32_t>(bits >> 32));
}

void XlsWriteEof(std::string& out) {
    Put16(out, 0x000A);
    Put16(out, 0);
}

ExportOutcome ExportXls(const std::string& fileName, const ExportSnapshot& snap, ExportGauge& gauge) {
    const QDateTime now = LocalNow();
    ExportOutcome outcome{snap.DatedNames ? ExportFileName(ExportFormat::Xls, snap, now) : fileName, false};
    const auto total = static_cast<int>(snap.NodeCount());
    ExportFileWriter out(outcome.FileName);
    if (!out.Open()) {
        gauge.SetPosition(total);
        return outcome;
    }

    const bool german = snap.Language == LangGerman;
    std::string rec;
    XlsWriteBof(rec, 0);
    XlsWriteCodepage(rec, 1252);
    XlsWriteLabel(rec, 0, 0, german ? "Tandriflex Prevalux Exportdatei" : "Tandriflex Prevalux export file");
    XlsWriteLabel(rec, 0, 1, (german ? "Erstellt am:" : "Created at:") + DateTimeText(now, snap.Format));
    XlsWriteLabel(rec, 0, 3, "Hash:");
    XlsWriteLabel(rec, 1, 3, german ? "Dateiname:" : "File name:");
    XlsWriteLabel(rec, 2, 3, german ? "Dateigr\u00F6\u00DFe:" : "File size:");
    XlsWriteLabel(rec, 3, 3, german ? "Dateipfad:" : "File path:");
    const char* dateHeading = snap.DateIsAccess ? (german ? "Letzter Zugriff:" : "Last access:")
                                                : (german ? "Letzte \u00C4nderung" : "Last change:");
    XlsWriteLabel(rec, 4, 3, dateHeading);
    out.Write(rec);

    gauge.Setup(1, 5, total);
    bool fits = true;
    int64_t k = 0;
    const auto nextRow = [&](uint16_t& row) {
        if (4 + k > kXlsLastRow) {
            fits = false;
            return false;
        }
        if (k % 5 == 0)
            gauge.StepIt();
        row = static_cast<uint16_t>(4 + k++);
        rec.clear();
        return true;
    };
    for (const auto& group : snap.Groups) {
        uint16_t row = 0;
        if (!nextRow(row))
            break;
        XlsWriteLabel(rec, 0, row, group.Checksum);
        out.Write(rec);
        for (const auto& file : group.Files) {
            if (!nextRow(row))
                break;
            XlsWriteLabel(rec, 1, row, file.Data.Name);
            if (file.Data.Size >= 0 && file.Data.Size < kRkLimit)
                XlsWriteRk(rec, 2, row, static_cast<int32_t>(file.Data.Size));
            else
                XlsWriteNumber(rec, 2, row, static_cast<double>(file.Data.Size));
            XlsWriteLabel(rec, 3, row, file.Folder);
            XlsWriteLabel(rec, 4, row, DateCellText(file.Data.Date, snap.Format));
            out.Write(rec);
        }
        if (!fits)
            break;
    }
    rec.clear();
    XlsWriteEof(rec);
    out.Write(rec);
    // The rows that fit stay readable; a tree that did not fit still counts as a failed export.
    outcome.Written = out.Commit() && fits;
    gauge.SetPosition(total);
    return outcome;
}

}  // namespace tf
