#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tf {

// The groups of settings that the windows load and save, each as one struct. Members carry the
// stored value names; the defaults are those of a first run. Folder texts end with "/".

// The user's documents folder + "/Tandriflex/Export/", "/Tandriflex/jobs/", "/Backup.sqx".
std::string DefaultExportDir();
std::string DefaultJobDir();
std::string DefaultArchiveFile();

// "Version": the text of the program version that last closed, empty on a first run.
std::string LoadVersion();
void SaveVersion(const std::string& versionText);

struct WindowPos {
    int32_t Top = 10;
    int32_t Left = 10;
    bool operator==(const WindowPos&) const = default;
};
WindowPos LoadWindowPos();
void SaveWindowPos(const WindowPos& pos);

// Reads "Language" (DefaultLanguage gives the default and is called in any case) and makes it the
// active language of every window. Gives the number activated; LanguageComboIndex maps it to the
// preferences' language choice.
int LoadLanguage(const std::function<int()>& defaultLanguage);
int LanguageComboIndex(int language);
// Stores the preferences' language choice: item index 0 is German (1), 1 English (2).
void SaveLanguage(int comboIndex);
// Records the language file in use under "LanguageFile", beside the number in "Language".
void SaveLanguageFile();

// The export dialog's choices; XMLRevision is the preferences' revision text.
struct ExportSettings {
    std::string CSV_Separator = ";";
    std::string UNI_Separator = ";";
    bool ExportToHTML = true;
    bool ExportToXML = true;
    bool ExportToDOC = false;
    bool ExportToXLS = true;
    bool ExportToCSV = true;
    bool ExportToRTF = true;
    bool ExportToUnicode = true;
    bool AutoExport = false;
    std::string XMLRevision = "2";
    bool operator==(const ExportSettings&) const = default;
};
ExportSettings LoadExportSettings();
void SaveExportSettings(const ExportSettings& settings);

// The archive dialog's choices.
struct ArchiveSettings {
    std::string SQX_Filename = DefaultArchiveFile();
    bool SQX_CRC = true;
    bool SQX_Progress = true;
    bool SQX_NotDisabled = true;
    bool SQX_SFX = true;
    bool SQX_Recovery = true;
    bool SQX_Internal = false;
    bool SQX_External = true;
    int32_t SQX_Kind = 0;  // item index of the speed choice
    bool operator==(const ArchiveSettings&) const = default;
};
ArchiveSettings LoadArchiveSettings();
void SaveArchiveSettings(const ArchiveSettings& settings);

// One row of the preferences' priority grid.
struct PriorityEntry {
    std::string Extension;
    std::string Priority;
    bool operator==(const PriorityEntry&) const = default;
};

struct Preferences {
    bool ConfirmAppstart = true;
    bool ShowTips = true;
    bool ConfirmDelete = true;
    bool Ramboost = true;
    bool Steplog = true;
    bool DeleteLog = true;
    bool WarnGroups = true;
    bool ActiveScreensaver = true;
    bool UseAPM = true;
    bool CheckBat = true;
    bool CheckBatOnStart = true;
    bool CheckPercent = true;
    std::string Percent = "10";
    std::string ExportDir = DefaultExportDir();  // as stored, with "/"; see SettleExportFolder
    bool VariableExportNames = true;
    int32_t Priority = 1;  // item index of the process priority choice
    bool UsePriority = false;
    bool CheckSysExt = true;
    bool XMLToZIP = false;
    bool ZIPToEXE = false;
    // The grid's entry rows, without header and last row. Empty after a load when none are stored:
    // the grid then keeps the rows it was built with.
    std::vector<PriorityEntry> Priorities;
    bool operator==(const Preferences&) const = default;
};
Preferences LoadPreferences();
// Writes the table, then both priority lists with their "Count". Entries above the new count from
// an earlier, longer list stay stored and are no longer read.
void SavePreferences(const Preferences& prefs);

// The export folder to work in, for the stored "ExportDir": that folder when it exists, else the
// default export folder, created with its parents, else ProgramFolder. Points the step log at
// <folder>_Steplog.log. Every place that sets the export folder goes through here, so exports and
// the step log never go to a folder that is not there.
std::string SettleExportFolder(const std::string& storedExportDir, const std::string& programFolder);

// "JobDir" as stored by hand, with "/", or DefaultJobDir.
std::string LoadJobDir();

}  // namespace tf
