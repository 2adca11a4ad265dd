#include "results/tree_cells.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <cmath>

#include "services/lower_case.h"
#include "services/system_folders.h"

namespace tf {

std::string DateText(double days, const FormatSettings& format) {
    // The range of dates from year 1 to 9999.
    if (!std::isfinite(days) || days < -693593.0 || days >= 2958466.0)
        return {};
    double whole = std::trunc(days);
    // Before 1899-12-30 the fraction still counts forward from the day's midnight.
    int64_t msecs = std::llround(std::fabs(days - whole) * 86400000.0);
    if (msecs >= 86400000) {
        msecs -= 86400000;
        whole += days < 0 ? -1 : 1;
    }
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs));
    if (!date.isValid() || !time.isValid())
        return {};
    std::string text = date.toString(QString::fromStdString(format.ShortDateFormat)).toStdString();
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0)
        text += " " + time.toString(QString::fromStdString(format.LongTimeFormat)).toStdString();
    return text;
}

std::string CellText(const ResultTree& tree, NodeRef ref, int column, const FormatSettings& format) {
    const TreeNode* node = tree.Node(ref);
    if (!node)
        return {};
    if (ref.Level() == 0)
        return column == ColName ? node->Data.Checksum : std::string();
    switch (column) {
    case ColName:
        return node->Data.Name;
    case ColSize:
        return std::to_string(node->Data.Size);
    case ColPath:
        return tree.FolderPath(*node);
    case ColDate:
        return DateText(node->Data.Date, format);
    default:
        return {};
    }
}

FolderMarks::FolderMarks(MountTable mounts, std::string userTrash)
    : mounts_(std::move(mounts)), userTrash_(std::move(userTrash)) {}

FolderMarks FolderMarks::ForThisSystem() { return FolderMarks(MountTable::ReadSystem(), UserTrashFolder()); }

bool FolderMarks::IsSystemFolder(const std::string& folder) const { return InSystemFolder(folder); }

bool FolderMarks::IsProtected(const std::string& folder) const {
    return !folder.empty() && IsProtectedFolder(folder, mounts_, userTrash_);
}

CellLook CellLookOf(const ResultTree& tree, NodeRef ref, int column, bool folderProtectionOn, const FolderMarks& marks) {
    CellLook look;
    if (column == ColSize) {
        look.Color = CellColor::Navy;
        look.Bold = true;
    }
    if (column != ColPath || ref.Level() != 1)
        return look;
    const std::string folder = tree.FolderPath(ref);
    look.SystemImage = marks.IsSystemFolder(folder);
    if (!folderProtectionOn && marks.IsProtected(folder)) {
        look.Color = CellColor::Red;
        look.Bold = true;
    }
    return look;
}

std::string ExtractFileExt(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot);
}

bool IsImportantExtension(const std::string& path) {
    const std::string ext = LowerCaseText(ExtractFileExt(path));
    return !ext.empty() && std::string_view(".drv,.dll,.ini,.sys").find(ext) != std::string_view::npos;
}

bool WarnImportantExtensions(ResultTree& tree, bool& warningOn, ImportantExtensionQuestions& questions) {
    if (!warningOn)
        return false;
    bool unmarked = false;
    TreeUpdateBlock block(tree);
    const uint64_t generation = tree.Generation();
    for (NodeRef ref = tree.First(); ref.Valid() && warningOn; ref = tree.Next(ref)) {
        if (!tree.IsMarked(ref))
            continue;
        const std::string path = tree.FullPath(ref);
        if (!IsImportantExtension(path))
            continue;
        const bool keep = questions.KeepMarked(path);
        // The boxes serve the window's events; a tree replaced meanwhile is not walked further.
        if (tree.Generation() != generation)
            break;
        if (!keep) {
            tree.SetCheckState(ref, kUnchecked);
            unmarked = true;
        }
        if (!questions.AskAgain())
            warningOn = false;
        if (tree.Generation() != generation)
            break;
    }
    return unmarked;
}

}  // namespace tf
