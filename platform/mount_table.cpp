/*
 * Parses the system's mounts text into entries and builds from them a table that tells whether a
 * folder is a mount point. Lines are cut into fields before escapes are decoded. Stored mount
 * points and queried folders get the same trailing slash, so the lookup is a plain comparison of
 * strings.
 */
#include "platform/mount_table.h"

#include <algorithm>

#include "platform/folder_path.h"

namespace tf {

namespace {

// For \040 the digits give (0 << 6) | (4 << 3) | 0 = 32, a blank. A backslash without three octal
// digits after it is copied as it stands.
std::string DecodeMountField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    const auto isOct = [](char c) { return c >= '0' && c <= '7'; };
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOct(field[i + 1]) && isOct(field[i + 2]) &&
            isOct(field[i + 3])) {
            out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += field[i];
    }
    return out;
}

// The next blank-separated field of Line, taken off its front; blanks inside a field are escaped.
std::string TakeField(std::string_view& line) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    // The last field has no blank after it; find_first_of then gives npos, and the minimum takes
    // the rest of the line. Decoding must follow the cut, or an escaped blank would split the
    // field.
    const size_t end = std::min(line.find_first_of(" \t"), line.size());
    std::string field = DecodeMountField(line.substr(0, end));
    line.remove_prefix(end);
    return field;
}

}  // namespace

std::vector<MountEntry> ParseMounts(std::string_view mountsText) {
    std::vector<MountEntry> entries;
    while (!mountsText.empty()) {
        const size_t eol = mountsText.find('\n');
        std::string_view line = mountsText.substr(0, eol);
        // The last line may lack its newline; then the whole remaining text is removed, which ends
        // the loop.
        mountsText.remove_prefix(eol == std::string_view::npos ? mountsText.size() : eol + 1);
        MountEntry entry;
        entry.Device = TakeField(line);
        entry.MountPoint = TakeField(line);
        if (entry.MountPoint.empty())
            continue;
        entry.MountPoint = AddBackslash(entry.MountPoint);
        entry.Type = TakeField(line);
        entry.Options = TakeField(line);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<MountEntry> ReadMounts(const SystemRoots& roots) {
    const auto text = ReadSystemFile(roots, "proc/self/mounts");
    return text ? ParseMounts(*text) : std::vector<MountEntry>{};
}

MountTable::MountTable(const std::vector<std::string>& mountPoints) {
    for (const auto& p : mountPoints)
        Add(p);
}

void MountTable::Add(std::string point) {
    if (point.empty())
        return;
    point = AddBackslash(point);
    // The set refuses duplicates, such as two mounts on one folder, while points_ keeps the order
    // of first appearance. The insert copies point, so it must come before the move.
    if (set_.insert(point).second)
        points_.push_back(std::move(point));
}

MountTable MountTable::ReadSystem(const SystemRoots& roots) {
    MountTable table;
    for (auto& entry : ReadMounts(roots))
        if (entry.MountPoint.front() == '/')
            table.Add(std::move(entry.MountPoint));
    // Changes nothing when the root was listed, and is the only entry when the mounts could not be
    // read.
    table.Add("/");
    return table;
}

bool MountTable::IsMountPoint(std::string_view folder) const {
    // "/mnt" and "/mnt/" get the same answer. An empty folder stays empty and is not found, since
    // Add refuses empty names.
    return set_.count(AddBackslash(std::string(folder))) != 0;
}

}  // namespace tf
