#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <map>
#include <vector>

#include "results/export/export_names.h"

namespace tf {

class ExportGauge;
struct ExportSnapshot;

// Records of a minimal workbook stream, appended to Out (all numbers little-endian). The texts are
// Unicode: a workbook's shared string table, which every reader shows right; the cells name them.
inline constexpr uint16_t kXlsGlobals = 0x0005;
inline constexpr uint16_t kXlsWorksheet = 0x0010;
void XlsWriteBof(std::string& out, uint16_t build, uint16_t kind);
void XlsWriteCodepage(std::string& out, uint16_t codepage);
// The workbook's one sheet, whose BOF lies at SheetOffset bytes from the start of the stream.
void XlsWriteBoundSheet(std::string& out, uint32_t sheetOffset, std::string_view asciiName);
// A text cell naming entry StringIndex of the shared table.
void XlsWriteLabel(std::string& out, uint16_t column, uint16_t row, uint32_t stringIndex);

// A text holds at most this many UTF-16 units; a longer one is cut before a character.
inline constexpr size_t kXlsMaxTextUnits = 0xFFFF;
// Text (UTF-8, invalid bytes as U+FFFD) as the UTF-16 units of a cell.
std::u16string XlsText(std::string_view utf8Text);

// The shared string table: each text once, in the order first met.
class XlsStrings {
public:
    uint32_t Add(std::string_view utf8Text);
    // The SST record and as many CONTINUE records as the table needs.
    void Write(std::string& out) const;

private:
    std::vector<std::u16string> texts_;
    std::map<std::u16string, uint32_t> index_;
    uint32_t total_ = 0;
};

// Value must lie within the 30-bit RK integer range.
void XlsWriteRk(std::string& out, uint16_t column, uint16_t row, int32_t value);
void XlsWriteNumber(std::string& out, uint16_t column, uint16_t row, double value);
void XlsWriteEof(std::string& out);

// The highest row a cell can have; the nodes of a larger tree do not fit.
inline constexpr int32_t kXlsLastRow = 0xFFFF;

// The worksheet into FileName, or into the dated name of the export folder when the snapshot asks
// for dated names. Sizes too large for an RK number are NUMBER cells. A tree that does not fit below
// the title rows is written as far as it fits and reported as not written.
ExportOutcome ExportXls(const std::string& fileName, const ExportSnapshot& snapshot, ExportGauge& gauge);

}  // namespace tf
