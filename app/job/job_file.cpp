/*
 * Moves a job between JobSettings and an INI file. Saving runs from WriteJobFile, which checks the
 * job and loads the existing file, through StoreJob, which passes every key to a Writer, to the
 * final Save. Loading runs from ReadJobFile, which tests the signature, to JobFromIni, which reads
 * each setting with a default. StoreJob and JobFromIni must agree on sections, keys and item
 * numbering, so a new setting needs a line in both. MakeFolderJob changes settings only and uses
 * no INI file.
 */
#include "app/job/job_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/folder_path.h"
#include "services/clock.h"
#include "services/inifile.h"

namespace tf {

namespace {

using J = JobSettings;

constexpr std::string_view kHeader = "Header";
constexpr std::string_view kPaths = "Paths";
constexpr std::string_view kFilter = "Filefilter";
constexpr std::string_view kExcludes = "Excludes";
constexpr std::string_view kFiles = "Files";
constexpr std::string_view kCalc = "Calculation";
constexpr std::string_view kExports = "Exports";
constexpr std::string_view kAdditional = "Additional";

// Day number 0; day 1 is 1899-12-31 and earlier dates are negative.
const QDate kDayZero(1899, 12, 30);

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Collects the keys of a job in writing order and remembers the first text that a line cannot hold.
class Writer {
public:
    explicit Writer(IniFile& ini) : ini_(ini) {}

    void Text(std::string_view section, std::string_view key, std::string_view value) {
        // After the first failure every later call does nothing, so the result keeps naming the
        // first text in question.
        if (result_.Status != JobSaveStatus::Saved)
            return;
        if (HasLineBreak(value)) {
            result_ = {JobSaveStatus::LineBreak, std::string(value)};
            return;
        }
        ini_.WriteString(section, key, value);
    }
    void Integer(std::string_view section, std::string_view key, int32_t value) {
        Text(section, key, std::to_string(value));
    }
    void Bool(std::string_view section, std::string_view key, bool value) { Text(section, key, value ? "1" : "0"); }
    void Day(std::string_view section, std::string_view key, double day) {
        // Whole days; a fraction would round to the nearest day, halves to even.
        Integer(section, key, static_cast<int32_t>(std::nearbyint(day)));
    }
    void List(std::string_view section, const std::vector<std::string>& items) {
        for (size_t i = 0; i < items.size(); ++i)
            Text(section, "Item" + std::to_string(i + 1), items[i]);
        // An empty list still writes Count 0, because the reader takes a missing Count as 1.
        Integer(section, "Count", static_cast<int32_t>(items.size()));
    }

    const JobSaveResult& Result() const { return result_; }

private:
    IniFile& ini_;
    JobSaveResult result_;
};

std::vector<std::string> ReadList(const IniFile& ini, std::string_view section) {
    std::vector<std::string> items;
    for (const int32_t n : ini.NumberedKeys(section, "Item", ini.ReadInteger(section, "Count", 1)))
        items.push_back(ini.ReadString(section, "Item" + std::to_string(n), ""));
    return items;
}

// Today serves both as the default for a missing key and as the replacement for a day outside the
// range, so 2958466 reads as today.
double ReadDay(const IniFile& ini, std::string_view key, int32_t today) {
    const int32_t day = ini.ReadInteger(kFilter, key, today);
    return day < kFirstDayNumber || day > kLastDayNumber ? today : day;
}

}  // namespace

// Rounds down rather than toward zero, so a time of day never moves the date: 38804.75 stays 28
// March 2006, and -0.5 gives day -1, 1899-12-29.
QDate DayNumberToDate(double day) { return kDayZero.addDays(static_cast<qint64>(std::floor(day))); }

int32_t DateToDayNumber(const QDate& date) { return static_cast<int32_t>(kDayZero.daysTo(date)); }

int32_t TodayDayNumber() { return DateToDayNumber(LocalNow().date()); }

std::string ResolveJobFileName(const std::string& name, const std::string& jobFolder) {
    // Only a leading "/" makes a name absolute. Without a job folder a relative name comes back
    // unchanged.
    if (name.empty() || name.front() == '/' || jobFolder.empty())
        return name;
    return AddBackslash(jobFolder) + name;
}

JobSaveResult StoreJob(const JobSettings& j, IniFile& ini) {
    // Emptying a section also removes its other keys, so this must come before the writes;
    // Recursive, which shares the section with the paths, is written again below.
    ini.ClearSection(kPaths);
    ini.ClearSection(kExcludes);
    ini.ClearSection(kFiles);
    Writer w(ini);
    w.Text(kHeader, "Description", j.ed_description);
    w.Integer(kHeader, "Version", kJobFileVersion);
    w.Text(kHeader, "Signature", kJobSignature);

    w.List(kPaths, j.lb_paths);
    w.Bool(kPaths, "Recursive", j.chk_recursive);

    // A radio group is stored as one flag per button. With no button selected all its flags are 0.
    w.Bool(kFilter, "UseWildSearch", j.MaskKind.Checked(J::rd_wildcards));
    w.Bool(kFilter, "UseRegularSearch", j.MaskKind.Checked(J::rd_regular));
    w.Bool(kFilter, "UseDates", j.chk_files_UseDates);
    w.Bool(kFilter, "DateAccess", j.DateKind.Checked(J::rd_access));
    w.Bool(kFilter, "DateChange", j.DateKind.Checked(J::rd_change));
    // The only key for this group: 0 stands for everything but the range, and the reader turns it
    // into the absolute date.
    w.Bool(kFilter, "DateRange", j.DateMode.Checked(J::rd_date_range));
    w.Day(kFilter, "DateAbs", j.dt_abs);
    w.Day(kFilter, "DateFrom", j.dt_from);
    w.Day(kFilter, "DateTo", j.dt_to);
    w.Bool(kFilter, "UseSizes", j.chk_files_UseSizes);
    w.Bool(kFilter, "Absolute", j.SizeMode.Checked(J::chk_files_sizeabs));
    w.Bool(kFilter, "Range", j.SizeMode.Checked(J::chk_files_sizerange));
    w.Bool(kFilter, "UpTo", j.SizeMode.Checked(J::chk_files_sizeupto));
    w.Bool(kFilter, "SmallerThan", j.SizeMode.Checked(J::chk_files_size_smaller));
    w.Text(kFilter, "SizeAbs", j.ed_abs_size);
    w.Text(kFilter, "SizeUpTo", j.ed_size_upto);
    w.Text(kFilter, "SizeSmaller", j.ed_size_smaller);
    w.Text(kFilter, "SizeRangeStart", j.ed_range_start);
    w.Text(kFilter, "SizeRangeEnd", j.ed_range_end);
    w.Bool(kFilter, "All", j.chk_files_all);
    w.Bool(kFilter, "UseAttr", j.chk_files_UseAttr);
    w.Bool(kFilter, "hidden", j.chk_files_hidden);
    w.Bool(kFilter, "system", j.chk_files_system);
    w.Bool(kFilter, "readonly", j.chk_files_readonly);
    w.Bool(kFilter, "archive", j.chk_files_archive);
    w.Bool(kFilter, "compressed", j.chk_files_compressed);

    for (int i = 0; i < j.lb_excludes.Count(); ++i) {
        // Item and Status belong together by their number alone, so both must use the same n;
        // index 0 becomes Item1 and Status1.
        const std::string n = std::to_string(i + 1);
        w.Text(kExcludes, "Item" + n, j.lb_excludes[i].Text);
        w.Bool(kExcludes, "Status" + n, j.lb_excludes[i].Checked);
    }
    w.Integer(kExcludes, "Count", j.lb_excludes.Count());

    w.List(kFiles, j.lb_files);

    // With no method selected this stores -1, which JobFromIni turns back into no selection.
    w.Integer(kCalc, "Method", j.grp_calc.ItemIndex());
    w.Bool(kCalc, "UseVorthane", j.chk_use_vorthane);
    w.Bool(kCalc, "UseB2B", j.chk_b2b);
    w.Bool(kCalc, "UseSecureIdentification", j.chk_use_secure);
    w.Bool(kCalc, "UseUnSecureIdentification", j.chk_use_unsecure);
    w.Bool(kCalc, "CheckFilenameWithoutExt", j.chk_filename_noext);
    w.Bool(kCalc, "CheckFilenameWithExt", j.chk_filename_ext);
    w.Bool(kCalc, "CheckFileSize", j.chk_filesize);
    w.Bool(kCalc, "CheckFileDate", j.chk_filedate);

    w.Bool(kExports, "Auto", j.chk_export_auto);
    w.Bool(kAdditional, "AutoShutdown", j.chk_option_autoshutdown);
    w.Bool(kAdditional, "FolderProtection", j.chk_option_folder);
    return w.Result();
}

JobSaveResult WriteJobFile(const JobSettings& job) {
    // The "[" test also refuses the placeholder of NoDescriptionText, so a job whose description
    // was never filled in is not saved.
    if (job.ed_description.empty() || job.ed_description.find('[') != std::string::npos)
        return {JobSaveStatus::NoDescription, {}};
    const std::string& fileName = job.Ed_filename;
    if (fileName.empty())
        return {JobSaveStatus::NoFileName, {}};
    IniFile ini(fileName);
    // The status call reports errors through ec instead of throwing, and it does not follow links:
    // a link to a missing target counts as present and stops the save.
    std::error_code ec;
    // A file that is there but cannot be read would lose the keys it holds.
    if (!ini.Loaded() && std::filesystem::symlink_status(fileName, ec).type() != std::filesystem::file_type::not_found)
        return {JobSaveStatus::WriteFailed, fileName};
    JobSaveResult result = StoreJob(job, ini);
    // StoreJob may have put part of the job into ini by now; returning ahead of Save keeps that
    // out of the file.
    if (result.Status != JobSaveStatus::Saved)
        return result;
    if (!ini.Save())
        return {JobSaveStatus::WriteFailed, fileName};
    return result;
}

// A missing signature reads as an empty text and so never matches.
bool HasJobSignature(const IniFile& ini) { return ini.ReadString(kHeader, "Signature", "") == kJobSignature; }

// The settings come in by value, so the caller's base stays untouched. Ed_Folder, ed_exclude and
// Ed_filename have no key and pass through from it.
JobSettings JobFromIni(const IniFile& ini, JobSettings j, int32_t today) {
    j.SetDescription(ini.ReadString(kHeader, "Description", ""));

    j.lb_paths = ReadList(ini, kPaths);
    j.chk_recursive = ini.ReadBool(kPaths, "Recursive", true);

    // AddAll merges into what the list holds, so without this the excludes of the base job would
    // mix with the stored ones.
    j.lb_excludes.Clear();
    std::vector<ExcludeEntry> excludes;
    for (const int32_t n : ini.NumberedKeys(kExcludes, "Item", ini.ReadInteger(kExcludes, "Count", 1)))
        excludes.push_back({ini.ReadString(kExcludes, "Item" + std::to_string(n), ""),
                            ini.ReadBool(kExcludes, "Status" + std::to_string(n), false)});
    // Restores the sorted order whatever the order in the file. A text stored twice becomes one
    // entry, checked if either Status was 1.
    j.lb_excludes.AddAll(std::move(excludes));

    j.lb_files = ReadList(ini, kFiles);

    j.chk_option_autoshutdown = ini.ReadBool(kAdditional, "AutoShutdown", false);
    j.chk_option_folder = ini.ReadBool(kAdditional, "FolderProtection", true);
    j.chk_export_auto = ini.ReadBool(kExports, "Auto", false);

    // A stored 7 becomes 2 (SHA-1), a stored -3 becomes -1, and a missing key gives MD5.
    const int32_t method = ini.ReadInteger(kCalc, "Method", J::CalcMd5);
    // The radio group clamps: above its last item selects the last, a negative value selects none.
    j.grp_calc.SetItemIndex(method < J::CalcCrc32 ? -1 : std::min<int32_t>(method, J::CalcSha1));
    j.chk_use_vorthane = ini.ReadBool(kCalc, "UseVorthane", true);
    j.chk_b2b = ini.ReadBool(kCalc, "UseB2B", false);
    j.chk_use_secure = ini.ReadBool(kCalc, "UseSecureIdentification", true);
    j.chk_use_unsecure = ini.ReadBool(kCalc, "UseUnSecureIdentification", false);
    j.chk_filename_noext = ini.ReadBool(kCalc, "CheckFilenameWithoutExt", true);
    j.chk_filename_ext = ini.ReadBool(kCalc, "CheckFilenameWithExt", false);
    j.chk_filesize = ini.ReadBool(kCalc, "CheckFilesize", false);
    j.chk_filedate = ini.ReadBool(kCalc, "CheckFiledate", false);
    // Since the secure flag defaults to on, a file that holds only UseUnSecureIdentification=1
    // also ends up with the secure mode.
    if (j.chk_use_secure && j.chk_use_unsecure)
        j.chk_use_unsecure = false;

    j.chk_files_all = ini.ReadBool(kFilter, "All", true);

    // Radio buttons set one after the other: the last one on wins, one off checks no other.
    j.MaskKind.SetChecked(J::rd_wildcards, ini.ReadBool(kFilter, "UseWildSearch", true));
    // Read second so that it wins: with both flags on, the job uses regular expressions.
    j.MaskKind.SetChecked(J::rd_regular, ini.ReadBool(kFilter, "UseRegularSearch", false));

    j.chk_files_UseDates = ini.ReadBool(kFilter, "UseDates", false);
    j.DateKind.SetChecked(J::rd_access, ini.ReadBool(kFilter, "DateAccess", false));
    // Defaults to on and is set last, so DateAccess=1 takes effect only if the file also holds
    // DateChange=0, as StoreJob writes it.
    j.DateKind.SetChecked(J::rd_change, ini.ReadBool(kFilter, "DateChange", true));
    j.DateMode.SetItemIndex(ini.ReadBool(kFilter, "DateRange", true) ? J::rd_date_range : J::rd_date_abs);
    j.dt_abs = ReadDay(ini, "DateAbs", today);
    j.dt_from = ReadDay(ini, "DateFrom", today);
    j.dt_to = ReadDay(ini, "DateTo", today);

    j.chk_files_UseSizes = ini.ReadBool(kFilter, "UseSizes", false);
    // The order of these four calls decides between several flags that are on: the range beats
    // smaller-than, which beats up-to, which beats the absolute size. SmallerThan defaults to on,
    // so a file without any of the keys selects it.
    j.SizeMode.SetChecked(J::chk_files_sizeabs, ini.ReadBool(kFilter, "Absolute", false));
    j.SizeMode.SetChecked(J::chk_files_sizeupto, ini.ReadBool(kFilter, "UpTo", false));
    j.SizeMode.SetChecked(J::chk_files_size_smaller, ini.ReadBool(kFilter, "SmallerThan", true));
    j.SizeMode.SetChecked(J::chk_files_sizerange, ini.ReadBool(kFilter, "Range", false));
    // The sizes stay texts and are not checked here, so what was typed survives saving and loading
    // unchanged.
    j.ed_abs_size = ini.ReadString(kFilter, "SizeAbs", "0");
    j.ed_size_upto = ini.ReadString(kFilter, "SizeUpTo", "0");
    j.ed_size_smaller = ini.ReadString(kFilter, "SizeSmaller", "0");
    j.ed_range_start = ini.ReadString(kFilter, "SizeRangeStart", "0");
    j.ed_range_end = ini.ReadString(kFilter, "SizeRangeEnd", "0");

    j.chk_files_UseAttr = ini.ReadBool(kFilter, "UseAttr", false);
    j.chk_files_hidden = ini.ReadBool(kFilter, "hidden", true);
    j.chk_files_system = ini.ReadBool(kFilter, "system", false);
    j.chk_files_readonly = ini.ReadBool(kFilter, "readonly", true);
    j.chk_files_archive = ini.ReadBool(kFilter, "archive", true);
    j.chk_files_compressed = ini.ReadBool(kFilter, "compressed", true);
    return j;
}

std::optional<JobSettings> ReadJobFile(const std::string& fileName, const JobSettings& base, int32_t today) {
    const IniFile ini(fileName);
    // Both tests come before any setting is read, so a foreign INI file never turns into a job
    // made of defaults.
    if (!ini.Loaded() || !HasJobSignature(ini))
        return std::nullopt;
    JobSettings job = JobFromIni(ini, base, today);
    // Must follow JobFromIni, whose result still carries the file name of the base job.
    job.Ed_filename = fileName;
    return job;
}

bool MakeFolderJob(JobSettings& job, const std::string& folder) {
    std::error_code ec;
    // Tested before the first change, so a refusal leaves the job whole. With ec an inaccessible
    // folder counts as none instead of throwing.
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return false;
    job.lb_files.clear();
    job.lb_excludes.Clear();
    job.lb_paths = {folder};
    job.chk_files_all = true;
    // chk_files_all above already lifts the mask filter; this sets the kind for masks added later.
    job.MaskKind.SetItemIndex(J::rd_wildcards);
    job.chk_export_auto = false;
    job.grp_calc.SetItemIndex(J::CalcMd5);
    return true;
}

}  // namespace tf
