#pragma once
#include <string>
#include <vector>

#include "app/job/job_settings.h"
#include "results/export/export_snapshot.h"
#include "services/inis.h"

namespace tf {

class FolderMarks;
class ResultTree;

// What the rest of the program adds to the result tree when an export run starts.
struct ExportContext {
    JobSettings Job;            // the job window as it stands
    Preferences Prefs;          // the preferences as they stand
    std::string XmlRevision = "2";
    std::string ExportFolder;   // with its trailing "/"
    std::string ProgramFolder;  // with its trailing "/"
    std::string CounterText;    // the result window's counter
    std::vector<ExportColumn> Columns;  // empty: the tree's four columns with their default captions
    int PixelsPerInch = 96;
    int32_t FileCount = 0;
    int32_t ResultCount = 0;
    int32_t PreCountTotal = 0;
    bool OptAutoExport = false;
    bool OptAutoEnd = false;
};

// The groups of the tree in tree order with their files, resolved folders and marks.
std::vector<ExportGroup> ExportGroupsOf(const ResultTree& tree, const FolderMarks& marks);

// The snapshot an export run works on: the tree's nodes copied, the job, the preferences, the
// language, the formats and the program's own values as they are now.
ExportSnapshot TakeExportSnapshot(const ResultTree& tree, const FolderMarks& marks, const ExportContext& context);

}  // namespace tf
