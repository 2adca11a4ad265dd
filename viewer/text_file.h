#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace pellucor {

// The text views read at most this much of a file; a longer one is shown cut, with a note.
inline constexpr qint64 MaxTextBytes = 8 * 1024 * 1024;

struct FilePrefix {
    QByteArray Bytes;
    bool Truncated = false;  // the file goes on after Bytes
};

// At most Limit bytes from the start of a regular file; nothing for a missing file, a folder, a
// device or a read error. Opens without blocking, so a fifo cannot hang the viewer.
std::optional<FilePrefix> ReadFilePrefix(const std::string& path, qint64 limit = MaxTextBytes);

// A file name held as bytes, as text: the system's file name encoding, as Qt reads it.
QString DecodedPath(std::string_view path);

// Text of unknown encoding: a byte-order mark decides, else UTF-8 when the bytes are valid UTF-8,
// else Windows-1252 (Latin-1 where the system has no such codec).
QString DecodeText(const QByteArray& bytes);
// Bytes of the 8-bit Windows code page of that number (1252 when the system lacks it).
QString DecodeCodePage(const QByteArray& bytes, int codePage);

}  // namespace pellucor
