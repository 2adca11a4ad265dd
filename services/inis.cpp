/*
 * Moves groups of settings between plain structs and the current user's registry entries. Tables
 * that pair a stored name with a struct member drive both directions, so LoadFields and SaveFields
 * use the same name for a value. A group save opens one RegSession, writes its values and ends
 * with Commit, while lone values go through one-call helpers. Loading the language also activates
 * it, and settling the export folder also moves the step log.
 */
#include "services/inis.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <algorithm>
#include <array>
#include <filesystem>
#include <type_traits>
#include <variant>

#include "platform/folder_path.h"
#include "services/atomic_file.h"
#include "services/language.h"
#include "services/reghelp.h"
#include "services/steplog.h"

namespace tf {

namespace {

std::string DocumentsFolder() {
    return QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).toStdString();
}

// One stored value of a group: its name and the member that mirrors it; the member's initial
// value is the default.
template <class S>
struct Field {
    const char* Name;
    // The alternative held picks the registry call. A fourth type needs its own branch in both
    // LoadFields and SaveFields, because their last branch treats whatever is left as an integer.
    std::variant<std::string S::*, bool S::*, int32_t S::*> Member;
};

// The member's current value is passed as the default, so s must arrive initialised: with no
// stored CSV_Separator, the ";" set by ExportSettings stays.
template <class S, size_t N>
void LoadFields(const RegSession& reg, const std::array<Field<S>, N>& fields, S& s) {
    for (const auto& f : fields) {
        std::visit(
            [&](auto member) {
                auto& v = s.*member;
                using T = std::remove_reference_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>)
                    v = reg.ReadString(ProgramKey, f.Name, v);
                else if constexpr (std::is_same_v<T, bool>)
                    v = reg.ReadBool(ProgramKey, f.Name, v);
                else
                    v = reg.ReadInteger(ProgramKey, f.Name, v);
            },
            f.Member);
    }
}

// Members that still hold their default are written too, so a default changed in the code later
// does not reach a user who has saved once. The caller must Commit.
template <class S, size_t N>
void SaveFields(RegSession& reg, const std::array<Field<S>, N>& fields, const S& s) {
    for (const auto& f : fields) {
        std::visit(
            [&](auto member) {
                const auto& v = s.*member;
                using T = std::remove_cvref_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>)
                    reg.WriteString(ProgramKey, f.Name, v);
                else if constexpr (std::is_same_v<T, bool>)
                    reg.WriteBool(ProgramKey, f.Name, v);
                else
                    reg.WriteInteger(ProgramKey, f.Name, v);
            },
            f.Member);
    }
}

using E = ExportSettings;
// The names are the stored keys, so renaming one cuts it off from values saved earlier. The array
// size must equal the number of rows: a larger size still compiles and leaves entries with a null
// name and a null member pointer, which LoadFields would follow.
const std::array<Field<E>, 11> ExportFields{{
    {"CSV_Separator", &E::CSV_Separator},
    {"UNI_Separator", &E::UNI_Separator},
    {"ExportToHTML", &E::ExportToHTML},
    {"ExportToXML", &E::ExportToXML},
    {"ExportToDOC", &E::ExportToDOC},
    {"ExportToXLS", &E::ExportToXLS},
    {"ExportToCSV", &E::ExportToCSV},
    {"ExportToRTF", &E::ExportToRTF},
    {"ExportToUnicode", &E::ExportToUnicode},
    {"AutoExport", &E::AutoExport},
    {"XMLRevision", &E::XMLRevision},
}};

using A = ArchiveSettings;
const std::array<Field<A>, 9> ArchiveFields{{
    {"SQX_Filename", &A::SQX_Filename},
    {"SQX_CRC", &A::SQX_CRC},
    {"SQX_Progress", &A::SQX_Progress},
    {"SQX_NotDisabled", &A::SQX_NotDisabled},
    {"SQX_SFX", &A::SQX_SFX},
    {"SQX_Recovery", &A::SQX_Recovery},
    {"SQX_Internal", &A::SQX_Internal},
    {"SQX_External", &A::SQX_External},
    {"SQX_Kind", &A::SQX_Kind},
}};

using P = Preferences;
// Priorities is absent because it is a list with keys of its own, handled by LoadPriorities and
// SavePriorities. The Priority row here is the single process priority choice.
const std::array<Field<P>, 20> PreferenceFields{{
    {"ConfirmAppstart", &P::ConfirmAppstart},
    {"ShowTips", &P::ShowTips},
    {"ConfirmDelete", &P::ConfirmDelete},
    {"Ramboost", &P::Ramboost},
    {"Steplog", &P::Steplog},
    {"DeleteLog", &P::DeleteLog},
    {"WarnGroups", &P::WarnGroups},
    {"ActiveScreensaver", &P::ActiveScreensaver},
    {"UseAPM", &P::UseAPM},
    {"CheckBat", &P::CheckBat},
    {"CheckBatOnStart", &P::CheckBatOnStart},
    {"CheckPercent", &P::CheckPercent},
    {"Percent", &P::Percent},
    {"ExportDir", &P::ExportDir},
    {"VariableExportNames", &P::VariableExportNames},
    {"Priority", &P::Priority},
    {"UsePriority", &P::UsePriority},
    {"CheckSysExt", &P::CheckSysExt},
    {"XMLToZIP", &P::XMLToZIP},
    {"ZIPToEXE", &P::ZIPToEXE},
}};

// Row i is joined from two keys: the value named i under ExtensionsKey gives the extension, and
// the same name under ValuesKey gives its priority.
std::vector<PriorityEntry> LoadPriorities(const RegSession& reg) {
    int32_t n = reg.ReadInteger(ExtensionsKey, "Count", 0);
    // A damaged "Count" must not build millions of empty rows: no more rows than stored entries.
    const auto names = reg.ValueNames(ExtensionsKey);
    const auto entries = std::count_if(names.begin(), names.end(), [](const std::string& name) {
        return QString::fromStdString(name).compare(QStringLiteral("Count"), Qt::CaseInsensitive) != 0;
    });
    // With Count at 5000000 and three rows stored, n becomes 3. A negative Count stays negative,
    // and the loop below does not run.
    n = static_cast<int32_t>(std::min<int64_t>(n, entries));
    std::vector<PriorityEntry> list;
    for (int32_t i = 1; i <= n; ++i) {
        const std::string id = std::to_string(i);
        list.push_back({reg.ReadString(ExtensionsKey, id, ""), reg.ReadString(ValuesKey, id, "")});
    }
    return list;
}

// Stored names start at 1 while the vector starts at 0, hence i - 1. LoadPriorities takes its row
// count from ExtensionsKey alone, so that Count must match the list; an empty list writes 0 there
// and loads as no rows.
void SavePriorities(RegSession& reg, const std::vector<PriorityEntry>& list) {
    const auto n = static_cast<int32_t>(list.size());
    for (int32_t i = 1; i <= n; ++i)
        reg.WriteString(ExtensionsKey, std::to_string(i), list[static_cast<size_t>(i - 1)].Extension);
    reg.WriteInteger(ExtensionsKey, "Count", n);
    for (int32_t i = 1; i <= n; ++i)
        reg.WriteString(ValuesKey, std::to_string(i), list[static_cast<size_t>(i - 1)].Priority);
    reg.WriteInteger(ValuesKey, "Count", n);
}


}  // namespace

std::string DefaultExportDir() { return DocumentsFolder() + "/Tandriflex/Export/"; }
std::string DefaultJobDir() { return DocumentsFolder() + "/Tandriflex/jobs/"; }
std::string DefaultArchiveFile() { return DocumentsFolder() + "/Backup.sqx"; }

std::string LoadVersion() { return ReadRegString(RegRoot::CurrentUser, ProgramKey, "Version", ""); }

void SaveVersion(const std::string& versionText) {
    WriteRegString(RegRoot::CurrentUser, ProgramKey, "Version", versionText);
}

WindowPos LoadWindowPos() {
    const RegSession reg(RegRoot::CurrentUser);
    WindowPos pos;
    pos.Top = reg.ReadInteger(ProgramKey, "Top", pos.Top);
    pos.Left = reg.ReadInteger(ProgramKey, "Left", pos.Left);
    return pos;
}

void SaveWindowPos(const WindowPos& pos) {
    RegSession reg(RegRoot::CurrentUser);
    reg.WriteInteger(ProgramKey, "Top", pos.Top);
    reg.WriteInteger(ProgramKey, "Left", pos.Left);
    reg.Commit();
}

// A stored number wins over the callback's. SetActiveLanguage informs the listeners before this
// returns, so whatever they use must be ready by then.
int LoadLanguage(const std::function<int()>& defaultLanguage) {
    WriteStepLog("inis", 1046, "-");
    int language = LangEnglish;
    if (defaultLanguage)
        language = defaultLanguage();
    language = ReadRegInteger(RegRoot::CurrentUser, ProgramKey, "Language", language);
    SetActiveLanguage(language);
    language = ActiveLanguage();  // a stored number other than 1 or 2 is English
    WriteStepLog("inis", 1051, "-");
    WriteStepLog("inis", 1048, "-");
    return language;
}

int LanguageComboIndex(int language) { return language == LangGerman ? 0 : 1; }

// Stores the choice without activating it. An index of -1 (no selection) is stored as 0, which
// LoadLanguage turns into English.
void SaveLanguage(int comboIndex) {
    WriteRegInteger(RegRoot::CurrentUser, ProgramKey, "Language", comboIndex + 1);
}

void SaveLanguageFile() {
    WriteRegString(RegRoot::CurrentUser, ProgramKey, "LanguageFile", LanguageFile());
}

ExportSettings LoadExportSettings() {
    ExportSettings s;
    // The temporary session lives until the end of this full statement, so it outlasts the reads.
    LoadFields(RegSession(RegRoot::CurrentUser), ExportFields, s);
    return s;
}

void SaveExportSettings(const ExportSettings& settings) {
    RegSession reg(RegRoot::CurrentUser);
    SaveFields(reg, ExportFields, settings);
    reg.Commit();
}

ArchiveSettings LoadArchiveSettings() {
    ArchiveSettings s;
    LoadFields(RegSession(RegRoot::CurrentUser), ArchiveFields, s);
    return s;
}

void SaveArchiveSettings(const ArchiveSettings& settings) {
    RegSession reg(RegRoot::CurrentUser);
    SaveFields(reg, ArchiveFields, settings);
    reg.Commit();
}

Preferences LoadPreferences() {
    const RegSession reg(RegRoot::CurrentUser);
    Preferences p;
    LoadFields(reg, PreferenceFields, p);
    p.ExportDir = AddBackslash(p.ExportDir);
    p.Priorities = LoadPriorities(reg);
    return p;
}

void SavePreferences(const Preferences& prefs) {
    // A copy is changed so that ExportDir can get its ending slash while the caller's struct stays
    // as it was.
    Preferences p = prefs;
    p.ExportDir = AddBackslash(p.ExportDir);
    RegSession reg(RegRoot::CurrentUser);
    SaveFields(reg, PreferenceFields, p);
    SavePriorities(reg, p.Priorities);
    reg.Commit();
}

// Nothing is written back to the settings, so a stored folder that is absent now is used again
// once it exists.
std::string SettleExportFolder(const std::string& storedExportDir, const std::string& programFolder) {
    std::string folder = AddBackslash(storedExportDir);
    if (folder.empty() || !IsFolder(folder)) {
        folder = DefaultExportDir();
        std::error_code ec;
        // The error_code overload reports a failure without throwing it; the IsFolder test that
        // follows decides.
        std::filesystem::create_directories(folder, ec);
        if (!IsFolder(folder))
            folder = AddBackslash(programFolder);
    }
    // Plain joining works because folder ends with "/" here: /data/out/ gives
    // /data/out/_Steplog.log.
    StepLog().StepLogFile = folder + "_Steplog.log";
    return folder;
}

std::string LoadJobDir() {
    return AddBackslash(ReadRegString(RegRoot::CurrentUser, ProgramKey, "JobDir", DefaultJobDir()));
}

}  // namespace tf
