/*
 * Defines the columns of an export and the text of each cell, so that the writers need not know
 * the records. A column's Index, not its position, selects the text in FileCellText and
 * GroupCellText.
 */
#include "results/export/export_snapshot.h"

#include "results/export/export_names.h"
#include "services/result_columns.h"

namespace tf {

std::vector<ExportColumn> DefaultExportColumns(int language, bool dateIsAccess) {
    const bool german = language == LangGerman;
    std::string date;
    // Languages other than German get the English date caption.
    if (german)
        date = dateIsAccess ? "Letzter Zugriff" : "Letzte \u00C4nderung";
    else
        date = dateIsAccess ? "Last access" : "Last write";
    const auto captions = ResultColumnCaptions(language);
    // These Index values are the cases of FileCellText; change them together.
    return {
        {0, captions[0], 200, ColumnAlign::Left},
        {1, captions[1], 95, ColumnAlign::Right},
        {2, captions[2], 318, ColumnAlign::Left},
        {3, std::move(date), 95, ColumnAlign::Left},
    };
}

std::string FileCellText(const ExportFile& file, int column, const FormatSettings& format) {
    switch (column) {
    case 0: return file.Data.Name;
    case 1: return std::to_string(file.Data.Size);
    case 2: return file.Folder;
    case 3: return DateCellText(file.Data.Date, format);
    default: return {};
    }
}

std::string GroupCellText(const ExportGroup& group, int column) { return column == 0 ? group.Checksum : std::string(); }

int64_t ExportSnapshot::NodeCount() const {
    int64_t n = 0;
    // The 1 is the group's own node: a group with three files counts four.
    for (const auto& g : Groups)
        n += 1 + static_cast<int64_t>(g.Files.size());
    return n;
}

bool ExportSnapshot::HasFileNodes() const {
    for (const auto& g : Groups)
        if (!g.Files.empty())
            return true;
    return false;
}

}  // namespace tf
