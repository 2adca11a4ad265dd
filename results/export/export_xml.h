#pragma once
#include <cstdint>
#include <string>

#include "results/export/export_names.h"

namespace tf {

class ExportGauge;
struct ExportSnapshot;

// Bytes of every file node that still has a check box and is not the first file of its group.
uint64_t SumDuplicateSpace(const ExportSnapshot& snapshot);

// 2 for the revision text "2" exactly, else 1.
int XmlRevisionOf(const std::string& revisionText);

// Revision 1.0 into FileName.
ExportOutcome WriteXmlRevision1(const std::string& fileName, const ExportSnapshot& snapshot, ExportGauge& gauge);
// Revision 2.0 into the export folder under the date stamp, which is also the document's UID.
ExportOutcome WriteXmlRevision2(const ExportSnapshot& snapshot, ExportGauge& gauge);
// Revision 1: the export folder's "results.xml"; revision 2: a new dated file; any other number
// writes nothing (an outcome without a name that counts as written).
ExportOutcome ExportXml(int revision, const ExportSnapshot& snapshot, ExportGauge& gauge);

}  // namespace tf
