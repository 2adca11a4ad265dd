#pragma once
#include <string>
#include <vector>

#include "results/export/export_snapshot.h"
#include "services/inis.h"

namespace tf {

class FolderMarks;
class ResultTree;

// What the rest of the program adds to the result tree when an export run starts. What the export
// says of the search comes from the tree's own facts, never from the job window as it stands.
struct ExportContext {
    Preferences Prefs;          // the preferences as they stand
    std::string XmlRevision = "2";
    std::string ExportFolder;   // with its trailing "/"
    std::string ProgramFolder;  // with its trailing "/"
    std::string CounterText;    // the result window's counter
    std::vector<ExportColumn> Columns;  // empty: the tree's four columns with their default captions
    int PixelsPerInch = 96;
    bool OptAutoExport = false;
};

// The groups of the tree in tree order with their files, resolved folders and marks.
std::vector<ExportGroup> ExportGroupsOf(const ResultTree& tree, const FolderMarks& marks);

// The snapshot an export run works on: the tree's nodes and facts copied, the preferences, the
// language, the formats and the program's own values as they are now.
ExportSnapshot TakeExportSnapshot(const ResultTree& tree, const FolderMarks& marks, const ExportContext& context);

}  // namespace tf
