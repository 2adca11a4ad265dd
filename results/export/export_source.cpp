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
    const bool access = c.Job.DateKind.Checked(JobSettings::rd_access);
    s.Columns = c.Columns.empty() ? DefaultExportColumns(ActiveLanguage(), access) : c.Columns;
    s.PixelsPerInch = c.PixelsPerInch;
    s.CounterText = c.CounterText;
    s.JobDescription = c.Job.lbl_description;
    s.JobFile = c.Job.Ed_filename;
    s.HashType = c.Job.ChecksumMethod();
    s.DateIsAccess = access;
    s.FolderProtection = c.Job.chk_option_folder;
    s.FileCount = c.FileCount;
    s.ResultCount = c.ResultCount;
    s.PreCountTotal = c.PreCountTotal;
    s.ExportFolder = c.ExportFolder;
    s.ProgramFolder = c.ProgramFolder;
    s.DatedNames = c.Prefs.VariableExportNames;
    s.XmlRevision = c.XmlRevision;
    s.UsePriority = c.Prefs.UsePriority;
    s.Priorities = c.Prefs.Priorities;
    s.XmlToZip = c.Prefs.XMLToZIP;
    s.Language = ActiveLanguage();
    s.GermanLocale = IsGermanLocale();
    s.Format = CurrentFormat();
    s.ProgramVersion = GetVersionText(true, true, true, true);
    s.UserName = GetRegisteredOwner();
    s.OptAutoExport = c.OptAutoExport;
    s.OptAutoEnd = c.OptAutoEnd;
    return s;
}

}  // namespace tf
