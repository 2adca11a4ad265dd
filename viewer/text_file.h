#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace pellucor {

// The text views read at most this much of a file; a longer one is shown cut, with a note.
inline constexpr qint64 MaxTextBytes = 8 * 1024 * 1024;

struct FilePart {
    QByteArray Bytes;
    bool Truncated = false;  // the file goes on after Bytes
};

// At most Limit bytes of a regular file from byte From on; a negative From counts from the end (a
// shorter file is read from its start). Nothing for a missing file, a folder, a device or a read
// error. Opens without blocking, so a fifo cannot hang the viewer.
std::optional<FilePart> ReadFilePart(const std::string& path, qint64 from, qint64 limit);
// At most Limit bytes from the start of a regular file.
inline std::optional<FilePart> ReadFilePrefix(const std::string& path, qint64 limit = MaxTextBytes) {
    return ReadFilePart(path, 0, limit);
}

// A file name held as bytes, as text: the system's file name encoding, as Qt reads it.
QString DecodedPath(std::string_view path);

// Text of unknown encoding: a byte-order mark decides, else UTF-8 when the bytes are valid UTF-8,
// else Windows-1252 (Latin-1 where the system has no such codec).
QString DecodeText(const QByteArray& bytes);
// Bytes of the 8-bit Windows code page of that number (1252 when the system lacks it).
QString DecodeCodePage(const QByteArray& bytes, int codePage);

}  // namespace pellucor
