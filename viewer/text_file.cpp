/*
 * Reads a bounded piece of a file with POSIX calls and turns bytes into text. The decoders work on
 * bytes alone and fall back step by step, from Unicode to a Windows code page to Latin-1.
 */
#include "viewer/text_file.h"

#include <QFile>
#include <QStringDecoder>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pellucor {

std::optional<FilePart> ReadFilePart(const std::string& path, qint64 from, qint64 limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st{};
    // The type is asked of the open descriptor, so the file tested is the file that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    FilePart part;
    const qint64 size = static_cast<qint64>(st.st_size);
    // With 1000 bytes, -128 starts at 872; with 100 bytes it starts at 0. A start beyond the end
    // becomes the size and gives an empty part.
    const qint64 start = from < 0 ? std::max<qint64>(0, size + from) : std::min(from, size);
    part.Bytes.resize(static_cast<qsizetype>(std::min(size - start, limit)));
    qsizetype done = 0;
    bool failed = false;
    while (done < part.Bytes.size()) {
        // pread may deliver less than asked, so the loop goes on behind what has arrived.
        const ssize_t n = ::pread(fd, part.Bytes.data() + done, static_cast<size_t>(part.Bytes.size() - done),
                                  static_cast<off_t>(start + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0)
            break;  // the file shrank meanwhile
        done += n;
    }
    part.Bytes.resize(done);
    // A file that grew while it was read is cut as well.
    char more = 0;
    // Only a full part can be cut. One more byte is tried instead of trusting the size taken
    // earlier; a file of exactly limit bytes gives none.
    part.Truncated = !failed && done == limit && ::pread(fd, &more, 1, static_cast<off_t>(start + done)) == 1;
    ::close(fd);
    if (failed)
        return std::nullopt;
    return part;
}

QString DecodedPath(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

QString DecodeCodePage(const QByteArray& bytes, int codePage) {
    const QByteArray name = "windows-" + QByteArray::number(codePage);
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder("windows-1252");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QString DecodeText(const QByteArray& bytes) {
    if (const auto bom = QStringConverter::encodingForData(bytes); bom && *bom != QStringConverter::Utf8) {
        QStringDecoder decoder(*bom);
        return decoder.decode(bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    // The conversion to QString runs the decoder, so hasError has a meaning only after this line.
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeCodePage(bytes, 1252);
}

}  // namespace pellucor
