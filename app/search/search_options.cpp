/*
 * Turns a job's settings into the plain values a search works with, and copies from those the
 * facts a result keeps. SearchOptionsFrom reads the job and passes its size texts through
 * ParseInt32, so unusable text becomes an empty optional instead of an error. FactsOf reads the
 * options alone and never the job, so both agree even if the job changes in between.
 */
#include "app/search/search_options.h"

#include "app/job/job_settings.h"
#include "services/lower_case.h"

namespace tf {

// Trims spaces only, so a tab fails the digit test, as does a space after the sign ("- 5").
std::optional<int32_t> ParseInt32(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    size_t end = text.size();
    while (end > i && text[end - 1] == ' ')
        --end;
    if (i == end)
        return std::nullopt;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    if (i == end)
        return std::nullopt;
    int64_t value = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Checked at each digit, so a long text cannot overflow the 64-bit value. The bound is one
        // above the largest int32_t because the sign is not applied yet: "-2147483648" must pass.
        if (value > 2147483648LL)
            return std::nullopt;
    }
    value = negative ? -value : value;
    // Refuses the one value the loop let through for the negative case: "2147483648" without a
    // minus.
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

SearchOptions SearchOptionsFrom(const JobSettings& j) {
    SearchOptions o;
    o.Paths = j.lb_paths;
    o.Recursive = j.chk_recursive;
    o.FolderProtection = j.chk_option_folder;
    o.SpeedMode = j.chk_use_vorthane;
    o.ByteCompare = j.chk_b2b;
    o.ChecksumMethod = j.ChecksumMethod();
    o.DateIsAccess = !j.DateKind.Checked(JobSettings::rd_change);
    o.AllFiles = j.chk_files_all;
    o.Wildcards = !j.MaskKind.Checked(JobSettings::rd_regular);
    o.Masks = j.lb_files;
    for (const auto& entry : j.lb_excludes) {
        o.ExcludeTexts.push_back(entry.Text);
        // Unchecked and empty entries stay in ExcludeTexts only.
        if (entry.Checked && !entry.Text.empty())
            o.ActiveExcludes.push_back(LowerCaseText(entry.Text));
    }
    if (j.chk_files_UseAttr) {
        // A ticked box lets files with the attribute through and an unticked one shuts them out;
        // without chk_files_UseAttr all five keep Ignore.
        const auto pick = [](bool checked) { return checked ? AttrFilter::Ignore : AttrFilter::Exclude; };
        o.Archive = pick(j.chk_files_archive);
        o.Compressed = pick(j.chk_files_compressed);
        o.Hidden = pick(j.chk_files_hidden);
        o.ReadOnly = pick(j.chk_files_readonly);
        o.System = pick(j.chk_files_system);
    }
    o.UseSizes = j.chk_files_UseSizes;
    switch (j.SizeMode.ItemIndex()) {
    case JobSettings::chk_files_sizeabs: o.Sizes = SizeMode::Absolute; break;
    case JobSettings::chk_files_sizeupto: o.Sizes = SizeMode::AtLeast; break;
    case JobSettings::chk_files_size_smaller: o.Sizes = SizeMode::Below; break;
    case JobSettings::chk_files_sizerange: o.Sizes = SizeMode::Range; break;
    // With no known choice Sizes stays None.
    default: break;
    }
    o.AbsoluteBytes = ParseInt32(j.ed_abs_size);
    o.AtLeastMB = ParseInt32(j.ed_size_upto);
    o.BelowMB = ParseInt32(j.ed_size_smaller);
    o.RangeFromMB = ParseInt32(j.ed_range_start);
    o.RangeToMB = ParseInt32(j.ed_range_end);
    o.UseDates = j.chk_files_UseDates;
    o.DateRange = j.DateMode.Checked(JobSettings::rd_date_range);
    o.DateFrom = j.dt_from;
    o.DateTo = j.dt_to;
    o.DateExact = j.dt_abs;
    o.JobFile = j.Ed_filename;
    o.JobDescription = j.lbl_description;
    return o;
}

SearchFacts FactsOf(const SearchOptions& o) {
    SearchFacts f;
    f.ChecksumMethod = o.ChecksumMethod;
    f.DateIsAccess = o.DateIsAccess;
    f.FolderProtection = o.FolderProtection;
    f.SpeedMode = o.SpeedMode;
    f.JobFile = o.JobFile;
    f.JobDescription = o.JobDescription;
    f.SearchPaths = o.Paths;
    return f;
}

}  // namespace tf
