#pragma once

#include "results/export/export_names.h"

namespace tf {

class ExportGauge;
struct ExportSnapshot;

// The page "Results.html" (or dated): the lines of "Header.css" from the program folder, which open
// the document, then the environment table and the result table. Not written, and an existing page
// left as it is, when "Header.css" is missing or holds at most one line. Every text is escaped.
ExportOutcome ExportHtml(const ExportSnapshot& snapshot, ExportGauge& gauge);

}  // namespace tf
