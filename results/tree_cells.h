#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/search/protected_folders.h"
#include "results/result_tree.h"
#include "services/format_settings.h"

namespace tf {

enum ResultColumn : int { ColName = 0, ColSize = 1, ColPath = 2, ColDate = 3, ResultColumnCount = 4 };

// Days since 1899-12-30 (local time) as the short date, a blank and the long time; the time is
// left out at midnight. Empty for a value that is no date.
std::string DateText(double days, const FormatSettings& format);

// What a cell shows, as bytes: for a file node its name, its size in plain digits, its folder and
// its date; for a top-level node its checksum in the first column and nothing in the others.
std::string CellText(const ResultTree& tree, NodeRef ref, int column, const FormatSettings& format);

// This platform's system and trash folders, read once for a window. An empty folder is never one.
class FolderMarks {
public:
    FolderMarks(MountTable mounts, std::string userTrash);
    static FolderMarks ForThisSystem();

    // Below a system folder (/proc/, /sys/, /dev/, /run/): the folder column shows the warning image.
    bool IsSystemFolder(const std::string& folder) const;
    // A folder that folder protection keeps out of searches: system, trash and lost+found folders.
    bool IsProtected(const std::string& folder) const;

private:
    MountTable mounts_;
    std::string userTrash_;
};

enum class CellColor { Black, Navy, Red };

struct CellLook {
    CellColor Color = CellColor::Black;
    bool Bold = false;
    bool SystemImage = false;  // the warning image before the text
};

// Size column navy and bold; the folder of a file in a protected folder red and bold while folder
// protection is off (with it on such files are not searched at all).
CellLook CellLookOf(const ResultTree& tree, NodeRef ref, int column, bool folderProtectionOn, const FolderMarks& marks);

// The extension of a path's last part, with its dot; empty when it has none.
std::string ExtractFileExt(const std::string& path);
// The lower-cased extension is a non-empty part of ".drv,.dll,.ini,.sys" (so ".d" and ".sy" match too).
bool IsImportantExtension(const std::string& path);

// The two questions of the warning, asked by the window.
class ImportantExtensionQuestions {
public:
    virtual ~ImportantExtensionQuestions() = default;
    // The warning for one file; true keeps it marked.
    virtual bool KeepMarked(const std::string& fullPath) = 0;
    // Whether to go on warning; false turns the warning off.
    virtual bool AskAgain() = 0;
};

// Asks about every marked file with an important extension, in tree order, while WarningOn holds;
// a file answered No is unmarked. True when at least one file was unmarked.
bool WarnImportantExtensions(ResultTree& tree, bool& warningOn, ImportantExtensionQuestions& questions);

}  // namespace tf
