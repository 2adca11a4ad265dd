#include "viewer/text_file.h"

#include <QFile>
#include <QStringDecoder>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pellucor {

std::optional<FilePrefix> ReadFilePrefix(const std::string& path, qint64 limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    FilePrefix prefix;
    const qint64 size = static_cast<qint64>(st.st_size);
    prefix.Bytes.resize(static_cast<qsizetype>(std::min(size, limit)));
    qsizetype done = 0;
    bool failed = false;
    while (done < prefix.Bytes.size()) {
        const ssize_t n = ::read(fd, prefix.Bytes.data() + done, static_cast<size_t>(prefix.Bytes.size() - done));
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
    prefix.Bytes.resize(done);
    // A file that grew while it was read is cut as well.
    char more = 0;
    prefix.Truncated = !failed && done == limit && ::read(fd, &more, 1) == 1;
    ::close(fd);
    if (failed)
        return std::nullopt;
    return prefix;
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
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeCodePage(bytes, 1252);
}

}  // namespace pellucor
