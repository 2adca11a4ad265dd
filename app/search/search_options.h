#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/search/file_walker.h"
#include "app/search/search_result.h"

namespace tf {

struct JobSettings;

enum class SizeMode { None, Absolute, AtLeast, Below, Range };

// What the search reads of a job, in the engine's own terms; built once when the search starts.
struct SearchOptions {
    std::vector<std::string> Paths;  // the search folders in the order given
    bool Recursive = true;
    bool FolderProtection = true;
    bool SpeedMode = true;    // size and head passes before the full checksums
    bool ByteCompare = false;
    int ChecksumMethod = 1;   // 0 CRC-32, 1 MD5, 2 SHA-1, -1 none
    bool DateIsAccess = false;  // a file's date is its last access, else its last write

    bool AllFiles = true;     // no file filter but the excludes
    bool Wildcards = true;    // the masks are wildcards, else regular expressions
    std::vector<std::string> Masks;
    std::vector<std::string> ExcludeTexts;       // every entry, as the wildcard walk takes them
    std::vector<std::string> ActiveExcludes;     // the checked entries in lower case, in list order

    AttrFilter Archive = AttrFilter::Ignore, Compressed = AttrFilter::Ignore, Hidden = AttrFilter::Ignore,
               ReadOnly = AttrFilter::Ignore, System = AttrFilter::Ignore;

    // A size value that is not a whole 32-bit number switches its test off.
    bool UseSizes = false;
    SizeMode Sizes = SizeMode::None;
    std::optional<int32_t> AbsoluteBytes, AtLeastMB, BelowMB, RangeFromMB, RangeToMB;

    bool UseDates = false;
    bool DateRange = true;
    double DateFrom = 0, DateTo = 0, DateExact = 0;

    std::string JobFile;
    std::string JobDescription;
};

SearchOptions SearchOptionsFrom(const JobSettings& job);
// What a result of these options says of its search, before any counting.
SearchFacts FactsOf(const SearchOptions& options);

// A whole decimal number that fits 32 bits, blanks around it allowed, as the size edits hold it.
std::optional<int32_t> ParseInt32(const std::string& text);

}  // namespace tf
