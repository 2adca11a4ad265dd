#pragma once
#include <string>

#include "results/export/export_names.h"

namespace tf {

struct ExportSnapshot;

// The three formats the result tree renders itself, over all its nodes in tree order.

// Separated text (Separator: one character, UTF-8), one line per node below a header line of the column captions; the main column is
// indented by one separator per level. Fields that hold the separator, a double quote or a line
// break are quoted. Bytes as the tree holds them.
ExportOutcome ExportCsv(const ExportSnapshot& snapshot, const std::string& separator);
// The same text as valid UTF-8 (the system's 8-bit code page), without a byte-order mark.
ExportOutcome ExportUnicode(const ExportSnapshot& snapshot, const std::string& separator);
// The tree as one RTF table: a header row and a row per node, each cell in the font the tree paints it in.
ExportOutcome ExportRtf(const ExportSnapshot& snapshot);

}  // namespace tf
