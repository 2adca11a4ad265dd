/*
 * Prepares the option record for the archiver library and settles the archive's file name.
 * ClearSqxOptions has to come first, since it wipes the whole record; the speed and self-extractor
 * settings are then laid over it. The level read from the speed text by SpeedLevelOf selects the
 * row in SetSpeedOptions.
 */
#include "results/archive/sqx_options.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "services/format_settings.h"
#include "services/language.h"

namespace tf {

// The loop does not stop at a hit, so the highest digit found wins: "2 - normal speed" gives 2, a
// text with 1 and 3 gives 3, and one without these digits gives 1.
int SpeedLevelOf(const std::string& speedText) {
    int level = 1;
    for (const char digit : {'0', '1', '2', '3'})
        if (speedText.find(digit) != std::string::npos)
            level = digit - '0';
    return level;
}

void ClearSqxOptions(SqxOptions& options) {
    std::memset(&options, 0, sizeof(options));
    options.RecordSize = kSqxOptionsSize;
    options.AlwaysOne = 1;
}

namespace {

void SetCompression(SqxOptions& o, const std::array<int32_t, 4>& values) {
    o.CompressLevel = values[0];
    o.CompressFlagA = values[1];
    o.CompressFlagB = values[2];
    o.CompressMethod = values[3];
}

}  // namespace

void SetSpeedOptions(SqxOptions& options, int level) {
    static constexpr std::array<std::array<int32_t, 4>, 4> kLevels{{
        {3, 0, 0, 0},
        {3, 0, 0, 1},
        {8, 1, 0, 2},
        {10, 1, 1, 4},
    }};
    // Levels outside the table use the nearest row: 7 sets 10, 1, 1, 4 like level 3.
    SetCompression(options, kLevels[static_cast<size_t>(std::clamp(level, 0, 3))]);
}

// Same level and method as speed 3, but with both flags off.
void SetExportSpeedOptions(SqxOptions& options) { SetCompression(options, {10, 0, 0, 4}); }

void SetSfxOptions(SqxOptions& options, int language, const QDate& today) {
    auto* block = reinterpret_cast<uint8_t*>(&options) + offsetof(SqxOptions, Sfx1408);
    // Clears the bytes from Sfx1408 up to, but not including, AlwaysOneEnd, so that marker
    // survives.
    std::memset(block, 0, offsetof(SqxOptions, AlwaysOneEnd) - offsetof(SqxOptions, Sfx1408));
    options.Sfx2708 = 0;
    CopySqxText(options.SfxTitle, "Tandriflex SFX");
    options.Sfx1936 = 0;
    options.Sfx1408 = 0;
    options.Sfx1412 = 2;
    const bool german = language == LangGerman;
    options.SfxLanguage = german ? 0 : 1;
    const std::string date = today.toString(QString::fromStdString(CurrentFormat().ShortDateFormat)).toStdString();
    const std::string comment =
        german ? "Sicherung der doppelten Dateien, die Tandriflex gefunden hat\r\n"
                 "- Erstellt mit Tandriflex Prevalux -\r\nSicherung vom: " + date
               : "Backup of the duplicate files that Tandriflex found\r\n"
                 "- Built with Tandriflex Prevalux -\r\nDate of backup: " + date;
    CopySqxText(options.SfxComment, comment);
}

// Text is never cut short: it fits with its terminating zero or the field stays all zero and the
// result is false. Five characters need a size of 6.
bool CopySqxText(char* field, size_t size, const std::string& text) {
    std::memset(field, 0, size);
    if (text.size() + 1 > size || text.find('\0') != std::string::npos)
        return false;
    std::memcpy(field, text.data(), text.size());
    return true;
}

std::string WithArchiveExtension(const std::string& name, const std::string& extension) {
    const size_t slash = name.rfind('/');
    const size_t leaf = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = name.rfind('.');
    // A dot in a folder name or at the start of the file name is no extension: "/a.b/c" becomes
    // "/a.b/c.sqx" and "/a/.b" becomes "/a/.b.sqx", while "/a/c.zip" becomes "/a/c.sqx".
    if (dot == std::string::npos || dot <= leaf)
        return name + extension;
    return name.substr(0, dot) + extension;
}

std::string FinalArchiveName(const std::string& name, bool selfExtracting) {
    return WithArchiveExtension(name, selfExtracting ? ".exe" : ".sqx");
}

// The whole path is searched, so a "*" in a folder name counts too, as does an empty name.
bool IsWildcardArchiveName(const std::string& name) {
    return name.empty() || name.find_first_of("*?") != std::string::npos;
}

}  // namespace tf
