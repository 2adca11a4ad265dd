#pragma once
#include <QDate>
#include <string>

#include "platform/sqx/sqx_records.h"

namespace tf {

// The speed level of a speed text: 1, or the highest of the digits 0 to 3 the text holds.
int SpeedLevelOf(const std::string& speedText);

// All bytes zero, then the record size and the constant 1 at offset 32.
void ClearSqxOptions(SqxOptions& options);
// The four compression settings of a speed level (0 to 3).
void SetSpeedOptions(SqxOptions& options, int level);
// The compression settings of a packed export file.
void SetExportSpeedOptions(SqxOptions& options);
// The self-extracting block: the title "Tandriflex SFX" and a three-line comment in the UI
// language (1 German) with the date of the backup in the short date format.
void SetSfxOptions(SqxOptions& options, int language, const QDate& today);

// Copies Text into a fixed text field of the records; false, with the field emptied, when it does
// not fit with its NUL, so that no password is ever cut short.
bool CopySqxText(char* field, size_t size, const std::string& text);
template <size_t N>
bool CopySqxText(char (&field)[N], const std::string& text) {
    return CopySqxText(field, N, text);
}

// Name with its extension replaced by Extension (".sqx" or ".exe"), or Extension added when the
// last component has none.
std::string WithArchiveExtension(const std::string& name, const std::string& extension);
// The archive a backup writes: ".exe" for a self-extracting one, else ".sqx".
std::string FinalArchiveName(const std::string& name, bool selfExtracting);
// A name the archive may not carry: empty, or holding "*" or "?".
bool IsWildcardArchiveName(const std::string& name);

}  // namespace tf
