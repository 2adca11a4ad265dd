/*
 * Checks that TakeExportSnapshot gathers its data from three places: the result tree, the folder
 * marks and the export context. A search result with one group of three files fills the tree, and
 * one file is then ticked and another disabled before the snapshot is taken. The active language
 * is switched right after that, so a value looked up late instead of copied would show in the
 * checks.
 */
#include <gtest/gtest.h>

#include "app/search/grouping.h"
#include "results/export/export_source.h"
#include "results/result_tree.h"
#include "results/tree_cells.h"
#include "services/language.h"

namespace tf {
namespace {

TEST(ExportSource, TheSnapshotCopiesTheTreeWithItsMarksAndTheJob) {
    auto folders = std::make_shared<FolderTable>();
    const auto file = [&](const std::string& folder, const std::string& name, int64_t size) {
        Datei d;
        d.Name = name;
        // A file holds its folder as an index into this table, so the table has to travel along in
        // result.Folders for the paths to be found again.
        d.FolderIndex = folders->RegisterFolder(folder);
        d.Size = size;
        d.Checksum = "AB";
        d.Date = 45000.25;
        return d;
    };
    SearchResult result;
    result.Groups = {{"AB", {file("/home/b/", "x", 5), file("/home/a/", "y", 5), file("/run/t/", "z", 5)}}};
    result.Folders = folders;
    // The result names its own search; a job changed since cannot change what the export says.
    result.Facts.JobDescription = "Mein Job";
    result.Facts.JobFile = "/jobs/j.tfjb";
    result.Facts.DateIsAccess = true;
    result.Facts.ChecksumMethod = 2;
    result.Facts.FolderProtection = false;
    // 7 and 9 differ from each other and from the three files in the tree, so a mix-up of the
    // counts fails below.
    result.Facts.FileCount = 7;
    result.Facts.PreCountTotal = 9;
    ResultTree tree;
    FillFromSearchResult(tree, result);
    tree.SetCheckState({0, 1}, kChecked);  // "x" in /home/b/, second after the sort
    tree.DisableFileNode("/run/t/z");

    ExportContext context;
    context.Prefs.VariableExportNames = false;
    context.Prefs.UsePriority = true;
    context.Prefs.Priorities = {{".jpg", "1"}};
    context.XmlRevision = "1";
    context.ExportFolder = "/e/";
    context.OptAutoExport = true;
    const FolderMarks marks{MountTable({"/"}), "/home/u/.local/share/Trash/"};
    SetActiveLanguage(LangEnglish);
    const ExportSnapshot s = TakeExportSnapshot(tree, marks, context);
    SetActiveLanguage(LangGerman);

    ASSERT_EQ(s.Groups.size(), 1u);
    EXPECT_EQ(s.Groups[0].Checksum, "AB");
    ASSERT_EQ(s.Groups[0].Files.size(), 3u);
    // In tree order: sorted by folder.
    const ExportFile& a = s.Groups[0].Files[0];
    EXPECT_EQ(a.Folder, "/home/a/");
    EXPECT_EQ(a.Data.Name, "y");
    EXPECT_FALSE(a.Checked);
    EXPECT_TRUE(s.Groups[0].Files[1].Checked);
    const ExportFile& handled = s.Groups[0].Files[2];
    EXPECT_TRUE(handled.Disabled);
    EXPECT_FALSE(handled.HasCheckBox);
    // Both folder marks are set although FolderProtection is false here; the snapshot carries that
    // setting separately.
    EXPECT_TRUE(handled.InSystemFolder);
    EXPECT_TRUE(handled.InProtectedFolder);

    EXPECT_EQ(s.JobDescription, "Mein Job");
    EXPECT_EQ(s.JobFile, "/jobs/j.tfjb");
    EXPECT_TRUE(s.DateIsAccess);
    EXPECT_EQ(s.HashType, 2);
    EXPECT_FALSE(s.FolderProtection);
    EXPECT_EQ(s.FileCount, 7);
    EXPECT_EQ(s.PreCountTotal, 9);
    EXPECT_EQ(s.ResultCount, 3);  // the file nodes of the tree
    EXPECT_FALSE(s.DatedNames);
    EXPECT_TRUE(s.UsePriority);
    EXPECT_EQ(s.XmlRevision, "1");
    EXPECT_EQ(s.Language, LangEnglish);
    // The fourth caption depends on DateIsAccess and on the language at the time of the snapshot,
    // not on the German set since.
    EXPECT_EQ(s.Columns[3].Caption, "Last access");
    EXPECT_FALSE(s.ProgramVersion.empty());
    EXPECT_TRUE(s.OptAutoExport);
}

}  // namespace
}  // namespace tf
