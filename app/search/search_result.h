#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/search/folder_table.h"
#include "app/search/records.h"

namespace tf {

// How a result was made: what the result files and windows show about its search. A result keeps
// these, so a job changed after the search cannot change what the result says of itself.
struct SearchFacts {
    int ChecksumMethod = 1;        // 0 CRC-32, 1 MD5, 2 SHA-1
    bool DateIsAccess = false;     // the dates are last access times, not last write times
    bool FolderProtection = true;  // protected folders were left out
    bool SpeedMode = false;
    std::string JobFile;           // the job file's full name; empty for an unsaved job
    std::string JobDescription;    // the job's label
    std::vector<std::string> SearchPaths;  // the job's folder list as given

    int32_t FileCount = 0;      // files taken by the last pass
    int32_t PreCountTotal = 0;  // files the pre-count met
    int64_t TotalCount = 0;     // files the result counter names as met
    int64_t TotalBytes = 0;     // bytes examined
};

// One group node of the result tree with its files, in tree order.
struct ResultGroup {
    std::string Checksum;
    std::vector<Datei> Files;
};

// A finished search: its groups, the folder table their records point into, and its facts.
struct SearchResult {
    std::vector<ResultGroup> Groups;
    std::shared_ptr<const FolderTable> Folders;
    SearchFacts Facts;
    int64_t RecordCount = 0;  // files in the result
    std::string CounterText;  // the result counter's caption
};

}  // namespace tf
