#pragma once
#include <QDateTime>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/drives.h"

namespace tf {

// Hours, minutes and seconds of Ms with two digits at least ("00:03:07", "100:00:00").
std::string FormatElapsed(int64_t ms);

// The chooser's generated file name for the language (1 German) at Now, with the extension of the
// file type text ("*.sqx" gives ".sqx"), e.g. "Datensicherung von Tandriflex - 5-3-2007 um 14.03.09.sqx".
std::string GeneratedArchiveFileName(int language, const QDateTime& now, const std::string& typeText);

// A drive list entry: the mount point and its describing text, "[label]" for a disk or a CD,
// the source for a network share, nothing for a removable medium.
std::string DriveEntryText(const Volume& volume);

// The parts of a file mask text between ";", blanks trimmed; "*" when none is left.
std::vector<std::string> SplitMasks(const std::string& maskText);

// The chooser's path: Folder, a "/" when it does not end in one, and the name.
std::string ChooserPath(const std::string& folder, const std::string& name);

}  // namespace tf
