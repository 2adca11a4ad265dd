/*
 * Turns a snapshot of duplicate groups into a one-sheet Excel workbook and writes it to disk. The
 * record writers append bytes to a string, so ExportXls can build the cells in memory first, while
 * XlsStrings collects their texts and hands back the indexes the cells store. The string table is
 * serialized after the last cell, yet goes out before the sheet. The sheet entry needs the table's
 * size, because it holds the byte offset at which the sheet's BOF starts.
 */
#include "results/export/export_xls.h"

#include "services/utf8.h"

#include <bit>
#include <cstring>
#include <vector>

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

// Length counts the bytes after the type and length fields: 6 for row, column and format plus the
// value, so 10 with a 4-byte value and 14 with a double. The row is stored before the column, the
// reverse of the parameter order.
void CellHeader(std::string& out, uint16_t type, uint16_t length, uint16_t column, uint16_t row) {
    Put16(out, type);
    Put16(out, length);
    Put16(out, row);
    Put16(out, column);
    Put16(out, 0);  // cell format
}

constexpr int64_t kRkLimit = int64_t{1} << 29;

}  // namespace

void XlsWriteBof(std::string& out, uint16_t build, uint16_t kind) {
    Put16(out, 0x0809);
    Put16(out, 16);
    Put16(out, 0x0600);  // the version whose texts are Unicode
    Put16(out, kind);
    Put16(out, build);
    Put16(out, 0x07CC);  // year
    Put32(out, 0);       // file history
    Put32(out, 0x0006);  // lowest version that reads the file
}

void XlsWriteCodepage(std::string& out, uint16_t codepage) {
    Put16(out, 0x0042);
    Put16(out, 2);
    Put16(out, codepage);
}

void XlsWriteBoundSheet(std::string& out, uint32_t sheetOffset, std::string_view asciiName) {
    Put16(out, 0x0085);
    // The 8 fixed bytes are the offset (4), the sheet state (2), the name's length (1) and its
    // character flag (1).
    Put16(out, static_cast<uint16_t>(8 + asciiName.size()));
    Put32(out, sheetOffset);
    Put16(out, 0);  // visible worksheet
    out += static_cast<char>(asciiName.size());
    out += '\0';  // 8-bit characters
    out += asciiName;
}

void XlsWriteLabel(std::string& out, uint16_t column, uint16_t row, uint32_t stringIndex) {
    CellHeader(out, 0x00FD, 10, column, row);
    Put32(out, stringIndex);
}

std::u16string XlsText(std::string_view utf8Text) {
    std::u16string units;
    for (const char32_t c : DecodeUtf8(utf8Text)) {
        // Asks for room for two units before each character, as the next one may need a surrogate
        // pair. The result therefore fits the 16-bit length that XlsStrings::Write stores.
        if (units.size() + 2 > kXlsMaxTextUnits)
            break;
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction: its upper ten bits give D83D, its lower
            // ten DE00.
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    return units;
}

uint32_t XlsStrings::Add(std::string_view utf8Text) {
    ++total_;
    std::u16string units = XlsText(utf8Text);
    // The new index is the table's size before the text is added. For a known text emplace changes
    // nothing and the old index is returned, though total_ has counted the use. The key is a copy,
    // so units is still whole for the move below.
    const auto [at, added] = index_.emplace(units, static_cast<uint32_t>(texts_.size()));
    if (added)
        texts_.push_back(std::move(units));
    return at->second;
}

void XlsStrings::Write(std::string& out) const {
    // A record holds at most 8224 bytes; the table goes on in CONTINUE records, and a text cut there
    // starts its rest with its flags byte again. A surrogate pair is never cut.
    constexpr size_t kMaxData = 8224;
    std::vector<std::string> records(1);
    Put32(records[0], total_);
    Put32(records[0], static_cast<uint32_t>(texts_.size()));
    for (const std::u16string& text : texts_) {
        // Keeps the 3-byte text header together with room for one unit: a record of 8219 bytes
        // still takes them, one of 8220 does not.
        if (records.back().size() + 5 > kMaxData)
            records.emplace_back();
        Put16(records.back(), static_cast<uint16_t>(text.size()));
        records.back() += '\1';  // 16-bit characters
        for (size_t i = 0; i < text.size(); ++i) {
            const bool pair = text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size();
            if (records.back().size() + (pair ? 4 : 2) > kMaxData) {
                records.emplace_back();
                records.back() += '\1';
            }
            Put16(records.back(), text[i]);
            if (pair)
                Put16(records.back(), text[++i]);
        }
    }
    for (size_t r = 0; r < records.size(); ++r) {
        Put16(out, r == 0 ? 0x00FC : 0x003C);
        Put16(out, static_cast<uint16_t>(records[r].size()));
        out += records[r];
    }
}

void XlsWriteRk(std::string& out, uint16_t column, uint16_t row, int32_t value) {
    CellHeader(out, 0x027E, 10, column, row);
    // An RK integer sits in the upper 30 bits, and bit 1 marks it as an integer: 5 becomes 22.
    // Unsigned arithmetic keeps negative values defined, so -1 becomes 0xFFFFFFFE.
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
    // The texts go into the workbook's shared table, which comes before the sheet that names them.
    XlsStrings strings;
    std::string rec;
    const auto label = [&](uint16_t column, uint16_t row, std::string_view text) {
        XlsWriteLabel(rec, column, row, strings.Add(text));
    };
    label(0, 0, german ? "Tandriflex Prevalux Exportdatei" : "Tandriflex Prevalux export file");
    label(0, 1, (german ? "Erstellt am:" : "Created at:") + DateTimeText(now, snap.Format));
    label(0, 3, "Hash:");
    label(1, 3, german ? "Dateiname:" : "File name:");
    label(2, 3, german ? "Dateigr\u00F6\u00DFe:" : "File size:");
    label(3, 3, german ? "Dateipfad:" : "File path:");
    const char* dateHeading = snap.DateIsAccess ? (german ? "Letzter Zugriff:" : "Last access:")
                                                : (german ? "Letzte \u00C4nderung" : "Last change:");
    label(4, 3, dateHeading);

    gauge.Setup(1, 5, total);
    bool fits = true;
    int64_t k = 0;
    const auto nextRow = [&](uint16_t& row) {
        // Rows 0 to 3 are kept for the title and headings, so 65532 nodes fit: k = 65531 lands on
        // row 65535, and the next call clears fits.
        if (4 + k > kXlsLastRow) {
            fits = false;
            return false;
        }
        if (k % 5 == 0)
            gauge.StepIt();
        row = static_cast<uint16_t>(4 + k++);
        return true;
    };
    for (const auto& group : snap.Groups) {
        uint16_t row = 0;
        if (!nextRow(row))
            break;
        label(0, row, group.Checksum);
        for (const auto& file : group.Files) {
            if (!nextRow(row))
                break;
            label(1, row, file.Data.Name);
            // RK takes sizes up to 536870911. Larger or negative ones become doubles, which are
            // exact up to 2^53.
            if (file.Data.Size >= 0 && file.Data.Size < kRkLimit)
                XlsWriteRk(rec, 2, row, static_cast<int32_t>(file.Data.Size));
            else
                XlsWriteNumber(rec, 2, row, static_cast<double>(file.Data.Size));
            label(3, row, file.Folder);
            label(4, row, DateCellText(file.Data.Date, snap.Format));
        }
        if (!fits)
            break;
    }
    XlsWriteEof(rec);

    std::string head;
    XlsWriteBof(head, 0, kXlsGlobals);
    XlsWriteCodepage(head, 1200);
    std::string table;
    strings.Write(table);
    std::string sheet;
    // A first entry with offset 0 is made just to measure it, as its length does not depend on the
    // offset. The records around the table take 26 + 22 + 4 bytes, so a 1000-byte table puts the
    // sheet at 1052.
    XlsWriteBoundSheet(sheet, 0, "Tandriflex");
    std::string globalsEnd;
    XlsWriteEof(globalsEnd);
    const auto sheetOffset = static_cast<uint32_t>(head.size() + sheet.size() + table.size() + globalsEnd.size());
    sheet.clear();
    XlsWriteBoundSheet(sheet, sheetOffset, "Tandriflex");
    std::string sheetBof;
    XlsWriteBof(sheetBof, 0, kXlsWorksheet);
    out.Write(head);
    out.Write(sheet);
    out.Write(table);
    out.Write(globalsEnd);
    out.Write(sheetBof);
    out.Write(rec);
    // The rows that fit stay readable; a tree that did not fit still counts as a failed export.
    outcome.Written = out.Commit() && fits;
    gauge.SetPosition(total);
    return outcome;
}

}  // namespace tf
