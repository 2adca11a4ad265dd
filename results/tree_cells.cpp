/*
 * Turns nodes of the result tree into what a cell shows, its text and its look, and asks about
 * marked files with certain extensions. CellText finds the node and passes its date to DateText,
 * which splits the day number into a date and a time and writes them with formats parsed earlier
 * and kept per thread. CellLookOf asks FolderMarks about the folder of a file.
 * WarnImportantExtensions changes check marks while it walks the tree, so it compares the tree's
 * generation after its questions.
 */
#include "results/tree_cells.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "services/lower_case.h"
#include "services/system_folders.h"

namespace tf {

namespace {

// A short-date or long-time format read once into its numeric fields and literal text, so that a
// column of dates is not parsed again for every cell. A format holding anything else (day or month
// names, quotes, milliseconds, time zones, an unusual run of a letter) is left to Qt.
class ParsedFormat {
public:
    // Fields lists the letters the fast path accepts, "dMy" for dates and "hHms" for times.
    // "dd.MM.yyyy" becomes d of width 2, ".", M of width 2, "." and y of width 4. An early return
    // leaves half-built pieces behind, which AppendTo ignores because fast_ is still false.
    ParsedFormat(const std::string& format, std::string_view fields) : qt_(QString::fromStdString(format)) {
        // The letters Qt reads in a date or time format; any other character stands as it is.
        constexpr std::string_view kLetters = "dMyhHmsaApPzt'";
        bool amPm = false;
        for (size_t i = 0; i < format.size();) {
            const char c = format[i];
            if (kLetters.find(c) == std::string_view::npos) {
                if (pieces_.empty() || pieces_.back().Field)
                    pieces_.push_back(Piece{});
                pieces_.back().Literal += c;
                ++i;
                continue;
            }
            size_t n = 1;
            while (i + n < format.size() && format[i + n] == c)
                ++n;
            // The pair AP or ap is tested before the general rule, because its letters are not in
            // Fields and would end the fast path.
            if ((c == 'A' || c == 'a') && fields.find('h') != std::string_view::npos && n == 1 && i + 1 < format.size() &&
                format[i + 1] == (c == 'A' ? 'P' : 'p')) {
                pieces_.push_back(Piece{c, 2, {}});
                amPm = true;
                i += 2;
                continue;
            }
            const bool width = c == 'y' ? (n == 2 || n == 4) : n <= 2;
            if (fields.find(c) == std::string_view::npos || !width)
                return;  // fast_ stays false
            pieces_.push_back(Piece{c, static_cast<int>(n), {}});
            i += n;
        }
        // Set after the loop, since the hour may stand before the mark, as in "h:mm AP".
        twelveHours_ = amPm;
        fast_ = true;
    }

    // Appends Date (a date format) or Time (a time format) as Qt's toString would write it.
    void AppendTo(std::string& out, const QDate& date, const QTime& time) const {
        if (!fast_) {
            // The date's validity decides which value Qt formats, so a caller with a time format
            // must pass an invalid date.
            out += (date.isValid() ? date.toString(qt_) : time.toString(qt_)).toStdString();
            return;
        }
        for (const Piece& p : pieces_) {
            switch (p.Field) {
            case 0: out += p.Literal; break;
            case 'd': Number(out, date.day(), p.Width); break;
            case 'M': Number(out, date.month(), p.Width); break;
            // Year 2005 gives "05" at width 2 and "2005" at width 4.
            case 'y': Number(out, p.Width == 2 ? date.year() % 100 : date.year(), p.Width); break;
            case 'H': Number(out, time.hour(), p.Width); break;
            // With an AM/PM mark hour 0 gives 11 % 12 + 1 = 12, hour 12 stays 12 and hour 13
            // becomes 1.
            case 'h': Number(out, twelveHours_ ? (time.hour() + 11) % 12 + 1 : time.hour(), p.Width); break;
            case 'm': Number(out, time.minute(), p.Width); break;
            case 's': Number(out, time.second(), p.Width); break;
            case 'A': out += time.hour() < 12 ? "AM" : "PM"; break;
            case 'a': out += time.hour() < 12 ? "am" : "pm"; break;
            }
        }
    }

private:
    struct Piece {
        char Field = 0;  // 0: literal text
        int Width = 0;
        std::string Literal;
    };
    // Collects the digits last one first, pads with zeros and copies them out backwards: 7 at
    // width 2 is held as '7', '0' and written as "07". The value must not be negative. Zero still
    // gives one digit, because the loop runs once before its test.
    static void Number(std::string& out, int value, int width) {
        char digits[12];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0);
        for (; n < width; ++n)
            digits[n] = '0';
        while (n > 0)
            out += digits[--n];
    }

    QString qt_;
    std::vector<Piece> pieces_;
    bool fast_ = false;
    bool twelveHours_ = false;
};

// Date and Time are declared before the parsed formats because members are initialised in that
// order and the parsers read them.
struct DateFormats {
    std::string Date, Time;
    ParsedFormat ParsedDate, ParsedTime;
    explicit DateFormats(const FormatSettings& format)
        : Date(format.ShortDateFormat), Time(format.LongTimeFormat), ParsedDate(Date, "dMy"),
          ParsedTime(Time, "hHms") {}
};

// The formats of the last call: an export or a view asks with the same ones cell after cell.
const DateFormats& FormatsOf(const FormatSettings& format) {
    // One entry per thread needs no lock. The returned reference holds until the same thread asks
    // with other formats, which replaces the object.
    thread_local std::unique_ptr<DateFormats> last;
    if (!last || last->Date != format.ShortDateFormat || last->Time != format.LongTimeFormat)
        last = std::make_unique<DateFormats>(format);
    return *last;
}

}  // namespace

std::string DateText(double days, const FormatSettings& format) {
    // The range of dates from year 1 to 9999.
    if (!std::isfinite(days) || days < -693593.0 || days >= 2958466.0)
        return {};
    // The whole part picks the day and the fraction the time: -1.25 is 1899-12-29 at 06:00, and
    // 1.5 is 1899-12-31 at 12:00.
    double whole = std::trunc(days);
    // Before 1899-12-30 the fraction still counts forward from the day's midnight.
    int64_t msecs = std::llround(std::fabs(days - whole) * 86400000.0);
    // Rounding can reach a full day, which is no valid time of day: 1.999999999999 gives 86400000
    // ms and becomes day 2 at midnight.
    if (msecs >= 86400000) {
        msecs -= 86400000;
        whole += days < 0 ? -1 : 1;
    }
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs));
    if (!date.isValid() || !time.isValid())
        return {};
    const DateFormats& formats = FormatsOf(format);
    std::string text;
    formats.ParsedDate.AppendTo(text, date, QTime());
    // Milliseconds do not count here, so 400 ms past midnight still shows the date alone.
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0) {
        text += ' ';
        formats.ParsedTime.AppendTo(text, QDate(), time);
    }
    return text;
}

std::string CellText(const ResultTree& tree, NodeRef ref, int column, const FormatSettings& format) {
    const TreeNode* node = tree.Node(ref);
    if (!node)
        return {};
    if (ref.Level() == 0)
        return column == ColName ? node->Data.Checksum : std::string();
    switch (column) {
    case ColName:
        return node->Data.Name;
    case ColSize:
        return std::to_string(node->Data.Size);
    case ColPath:
        return tree.FolderPath(*node);
    case ColDate:
        return DateText(node->Data.Date, format);
    default:
        return {};
    }
}

FolderMarks::FolderMarks(MountTable mounts, std::string userTrash)
    : mounts_(std::move(mounts)), userTrash_(std::move(userTrash)) {}

FolderMarks FolderMarks::ForThisSystem() { return FolderMarks(MountTable::ReadSystem(), UserTrashFolder()); }

bool FolderMarks::IsSystemFolder(const std::string& folder) const { return InSystemFolder(folder); }

// The empty name is turned away here, before the folder test sees it.
bool FolderMarks::IsProtected(const std::string& folder) const {
    return !folder.empty() && IsProtectedFolder(folder, mounts_, userTrash_);
}

CellLook CellLookOf(const ResultTree& tree, NodeRef ref, int column, bool folderProtectionOn, const FolderMarks& marks) {
    CellLook look;
    if (column == ColSize) {
        look.Color = CellColor::Navy;
        look.Bold = true;
    }
    // The folder checks run for the path column of a file; other cells leave with the look they
    // have so far.
    if (column != ColPath || ref.Level() != 1)
        return look;
    const std::string folder = tree.FolderPath(ref);
    // The image does not depend on the protection setting, unlike the red text below.
    look.SystemImage = marks.IsSystemFolder(folder);
    if (!folderProtectionOn && marks.IsProtected(folder)) {
        look.Color = CellColor::Red;
        look.Bold = true;
    }
    return look;
}

// A dot before the last slash belongs to a folder, so "/a.b/c" has no extension. A name that
// starts with its dot counts in full: "/x/.ini" gives ".ini".
std::string ExtractFileExt(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot);
}

// The extension starts at the last dot and so holds just one, which keeps a match from reaching
// into the next entry of the list. "Setup.DLL" is compared as ".dll".
bool IsImportantExtension(const std::string& path) {
    const std::string ext = LowerCaseText(ExtractFileExt(path));
    return !ext.empty() && std::string_view(".drv,.dll,.ini,.sys").find(ext) != std::string_view::npos;
}

// WarningOn is read and written: once AskAgain answers false it is cleared for the caller too, and
// the walk ends after that file.
bool WarnImportantExtensions(ResultTree& tree, bool& warningOn, ImportantExtensionQuestions& questions) {
    if (!warningOn)
        return false;
    bool unmarked = false;
    TreeUpdateBlock block(tree);
    // Remembered before the first question, to tell later whether Ref still belongs to the same
    // tree.
    const uint64_t generation = tree.Generation();
    for (NodeRef ref = tree.First(); ref.Valid() && warningOn; ref = tree.Next(ref)) {
        if (!tree.IsMarked(ref))
            continue;
        const std::string path = tree.FullPath(ref);
        if (!IsImportantExtension(path))
            continue;
        const bool keep = questions.KeepMarked(path);
        // The boxes serve the window's events; a tree replaced meanwhile is not walked further.
        if (tree.Generation() != generation)
            break;
        // The answer is applied before AskAgain, so it counts even when the user turns the warning
        // off for the rest.
        if (!keep) {
            tree.SetCheckState(ref, kUnchecked);
            unmarked = true;
        }
        if (!questions.AskAgain())
            warningOn = false;
        // The second question can also let the tree be replaced, and the loop would otherwise step
        // on from a stale reference.
        if (tree.Generation() != generation)
            break;
    }
    return unmarked;
}

}  // namespace tf
