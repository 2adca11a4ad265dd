#pragma once
#include <QDateTime>
#include <string>

#include "results/export/export_snapshot.h"

namespace tf::test {

// A small result of two groups whose names and folders hold "&", "<", a double quote, umlauts, the
// separator ";" and a character beyond Latin-1. The second group's last file was handled (disabled,
// no check box) and lies in a system folder. German texts and formats; Folder is the export folder
// and the program folder.
ExportSnapshot SampleExportSnapshot(const std::string& folder);

// 17 December 2026, 13:45:07, the moment the sample's golden files were written at.
QDateTime SampleExportMoment();

// A golden file of tests/results/golden/.
std::string GoldenFile(const std::string& name);

}  // namespace tf::test
