#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "results/export/export_names.h"

namespace tf {

class ExportGauge;
struct ExportSnapshot;

// Records of a minimal worksheet stream, appended to Out (all numbers little-endian).
void XlsWriteBof(std::string& out, uint16_t build);
// The code page of the LABEL texts: 1252, so that readers decode names the same way.
void XlsWriteCodepage(std::string& out, uint16_t codepage);
// Text as Windows-1252 bytes; clipped so that the record stays within its 16-bit length.
void XlsWriteLabel(std::string& out, uint16_t column, uint16_t row, std::string_view utf8Text);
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
