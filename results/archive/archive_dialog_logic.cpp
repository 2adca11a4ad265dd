/*
 * Builds and splits the texts of the archive dialog and its file chooser: elapsed time, generated
 * names, drive entries, masks and paths. The functions keep no state and work from their arguments
 * alone.
 */
#include "results/archive/archive_dialog_logic.h"

#include <QString>
#include <cstdio>

namespace tf {

std::string FormatElapsed(int64_t ms) {
    if (ms < 0)
        return {};
    const int64_t hours = ms / 3600000;
    // Each remainder drops the larger units: 3787500 ms is 1 hour, the remaining 187500 gives 3
    // minutes, and the last 7500 gives 7 seconds, so "01:03:07".
    const int64_t minutes = ms % 3600000 / 60000;
    const int64_t seconds = ms % 3600000 % 60000 / 1000;
    char text[64];
    std::snprintf(text, sizeof(text), "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(seconds));
    return text;
}

// Every language but 1 gets the English form with the month first: 5 March 2007, 14:03:09 gives
// "Backup of Tandriflex - 3-5-2007 at 14 03 09 PM" plus the extension.
std::string GeneratedArchiveFileName(int language, const QDateTime& now, const std::string& typeText) {
    const QDate d = now.date();
    const QTime t = now.time();
    // The last dot counts; a type text without one gives a name without an extension.
    const size_t dot = typeText.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : typeText.substr(dot);
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')).toStdString(); };
    const auto num = [](int v) { return std::to_string(v); };
    if (language == 1)
        return "Datensicherung von Tandriflex - " + num(d.day()) + "-" + num(d.month()) + "-" + num(d.year()) + " um " +
               two(t.hour()) + "." + two(t.minute()) + "." + two(t.second()) + extension;
    // The hour stays on the 24-hour clock, as the name always had it.
    return "Backup of Tandriflex - " + num(d.month()) + "-" + num(d.day()) + "-" + num(d.year()) + " at " +
           two(t.hour()) + " " + two(t.minute()) + " " + two(t.second()) + (t.hour() < 12 ? " AM" : " PM") + extension;
}

std::string DriveEntryText(const Volume& volume) {
    switch (volume.Type) {
    case Volume::Kind::Removable: return volume.Root + " ";
    // A share without a known source falls back to its label in brackets.
    case Volume::Kind::Network:
        return volume.Root + " " + (volume.Source.empty() ? "[" + volume.Label + "]" : volume.Source);
    case Volume::Kind::Fixed:
    case Volume::Kind::CdRom: break;
    }
    return volume.Root + " [" + volume.Label + "]";
}

std::vector<std::string> SplitMasks(const std::string& maskText) {
    std::vector<std::string> masks;
    size_t start = 0;
    // "a; b;" gives "a", " b" and an empty last part. The start may equal the size for that last
    // part; the step past the end then stops the loop.
    while (start <= maskText.size()) {
        size_t end = maskText.find(';', start);
        if (end == std::string::npos)
            end = maskText.size();
        std::string part = maskText.substr(start, end - start);
        const size_t first = part.find_first_not_of(' ');
        const size_t last = part.find_last_not_of(' ');
        // Parts that are empty or hold only blanks are dropped.
        if (first != std::string::npos)
            masks.push_back(part.substr(first, last - first + 1));
        start = end + 1;
    }
    if (masks.empty())
        masks.push_back("*");
    return masks;
}

std::string ChooserPath(const std::string& folder, const std::string& name) {
    // An empty folder also gets the slash, so the name then lands in the root: "/name".
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

}  // namespace tf
