/*
 * Copies the result tree and its surroundings into the snapshot that an export works on.
 * TakeExportSnapshot first has ExportGroupsOf turn the tree's nodes into plain rows, then adds the
 * search facts, the caller's context and the current language and formats.
 */
#include "results/export/export_source.h"

#include "results/result_tree.h"
#include "results/tree_cells.h"
#include "services/format_settings.h"
#include "services/language.h"
#include "services/sysinfo.h"

namespace tf {

std::vector<ExportGroup> ExportGroupsOf(const ResultTree& tree, const FolderMarks& marks) {
    std::vector<ExportGroup> groups;
    groups.reserve(tree.Groups().size());
    for (const TreeGroup& g : tree.Groups()) {
        ExportGroup group{g.Node.Data.Checksum, {}};
        group.Files.reserve(g.Children.size());
        for (const TreeNode& node : g.Children) {
            ExportFile file;
            file.Data = node.Data;
            // Resolved before the marks are set, because both marks are looked up by this path and
            // not by the node.
            file.Folder = tree.FolderPath(node);
            file.HasCheckBox = node.CheckType == kCheckTypeCheckBox;
            file.Disabled = node.Disabled();
            file.Checked = node.CheckState == kChecked;
            file.InSystemFolder = marks.IsSystemFolder(file.Folder);
            file.InProtectedFolder = marks.IsProtected(file.Folder);
            group.Files.push_back(std::move(file));
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

ExportSnapshot TakeExportSnapshot(const ResultTree& tree, const FolderMarks& marks, const ExportContext& c) {
    ExportSnapshot s;
    s.Groups = ExportGroupsOf(tree, marks);
    const SearchFacts& facts = tree.Facts();
    // Default captions need the active language and the kind of date the search took; columns
    // given by the caller are used as they are.
    s.Columns = c.Columns.empty() ? DefaultExportColumns(ActiveLanguage(), facts.DateIsAccess) : c.Columns;
    s.PixelsPerInch = c.PixelsPerInch;
    s.CounterText = c.CounterText;
    s.JobDescription = facts.JobDescription;
    s.JobFile = facts.JobFile;
    s.HashType = facts.ChecksumMethod;
    s.DateIsAccess = facts.DateIsAccess;
    s.FolderProtection = facts.FolderProtection;
    s.FileCount = facts.FileCount;
    s.PreCountTotal = facts.PreCountTotal;
    // Counted from the copied groups instead of being taken from the facts, so the number agrees
    // with the rows the writers will see. Group nodes are left out: two groups of three files give
    // 6.
    int32_t files = 0;
    for (const auto& g : s.Groups)
        files += static_cast<int32_t>(g.Files.size());
    s.ResultCount = files;
    s.ExportFolder = c.ExportFolder;
    s.ProgramFolder = c.ProgramFolder;
    s.DatedNames = c.Prefs.VariableExportNames;
    s.XmlRevision = c.XmlRevision;
    s.UsePriority = c.Prefs.UsePriority;
    s.Priorities = c.Prefs.Priorities;
    s.XmlToZip = c.Prefs.XMLToZIP;
    // Language and formats are read once here, so that the whole export keeps them even if the
    // user switches while it runs.
    s.Language = ActiveLanguage();
    s.GermanLocale = IsGermanLocale();
    s.Format = CurrentFormat();
    s.ProgramVersion = GetVersionText(true, true, true, true);
    s.UserName = GetRegisteredOwner();
    s.OptAutoExport = c.OptAutoExport;
    return s;
}

}  // namespace tf
