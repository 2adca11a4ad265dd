#pragma once

#include "results/export/export_names.h"
#include "results/export/word_document.h"

namespace tf {

class ExportGauge;
struct ExportSnapshot;

// The Word document "Results.doc" (or dated): a title, the version line, then per group its hash
// line and per file four lines, typed through Word. Not written when Word cannot be made or any
// call fails; Word is then told to quit.
ExportOutcome ExportDoc(const ExportSnapshot& snapshot, ExportGauge& gauge, const WordFactory& word = RtfWordFactory());

}  // namespace tf
