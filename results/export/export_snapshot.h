#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/search/records.h"
#include "services/format_settings.h"
#include "services/inis.h"
#include "services/language.h"

namespace tf {

// One file node of the result tree, with what its row shows and its marks.
struct ExportFile {
    Datei Data;
    std::string Folder;            // the resolved folder path with its trailing "/"; empty when it does not resolve
    bool HasCheckBox = true;       // handled files have lost their check box
    bool Disabled = false;
    bool Checked = false;
    bool InSystemFolder = false;   // below one of the system folders (the result tree's red folder)
    bool InProtectedFolder = false;  // system, trash or lost+found folder
};

// One group node and its files, in tree order.
struct ExportGroup {
    std::string Checksum;
    std::vector<ExportFile> Files;
};

enum class ColumnAlign { Left, Right, Center };

// A visible column of the result tree, in the order shown.
struct ExportColumn {
    int Index = 0;  // 0 name or checksum (the main column), 1 size, 2 folder, 3 date
    std::string Caption;
    int Width = 0;  // pixels
    ColumnAlign Align = ColumnAlign::Left;
};

// The result tree's four columns with the captions the main window gives them.
std::vector<ExportColumn> DefaultExportColumns(int language, bool dateIsAccess);

// The text a cell of the result tree shows: for a file its name, size, folder or date, for a group
// its checksum in the main column and nothing elsewhere.
std::string FileCellText(const ExportFile& file, int column, const FormatSettings& format);
std::string GroupCellText(const ExportGroup& group, int column);

// Everything an export reads, taken when the run starts, so that nothing can change under a writer:
// a search or a loaded result that replaces the tree, a language switch, a preference change.
struct ExportSnapshot {
    // The result tree.
    std::vector<ExportGroup> Groups;
    std::vector<ExportColumn> Columns = DefaultExportColumns(LangGerman, false);
    int PixelsPerInch = 96;
    std::string CounterText;  // the result window's counter caption

    // The search that made the result.
    std::string JobDescription;
    std::string JobFile;
    int HashType = 1;           // the checksum choice: 0 CRC-32, 1 MD5, 2 SHA-1
    bool DateIsAccess = false;  // the job takes the last access, not the last change
    bool FolderProtection = true;

    // The counters of the search.
    int32_t FileCount = 0;
    int32_t ResultCount = 0;
    int32_t PreCountTotal = 0;

    // Folders, with their trailing "/".
    std::string ExportFolder;
    std::string ProgramFolder;

    // Preferences.
    bool DatedNames = true;
    std::string XmlRevision = "2";
    bool UsePriority = false;
    std::vector<PriorityEntry> Priorities;  // the priority grid's data rows in order
    bool XmlToZip = false;

    // Language, formats and the program's own values.
    int Language = LangGerman;
    bool GermanLocale = false;  // the user's formats are German: day first in the date stamp
    FormatSettings Format;
    std::string ProgramVersion;  // all four parts
    std::string UserName;

    // An unattended run asks no question.
    bool OptAutoExport = false;

    // Group and file nodes together.
    int64_t NodeCount() const;
    bool HasFileNodes() const;
};

}  // namespace tf
