/*
 * Collects export text in memory and passes it on to a QSaveFile in blocks of at least 64 KB. Once
 * a write fails, ok_ stays false, later blocks are dropped, and Commit reports the failure, so
 * callers need not check each line.
 */
#include "results/export/export_file.h"

#include <QFile>

namespace tf {

namespace {
constexpr size_t kFlushSize = 1 << 16;
}

ExportFileWriter::ExportFileWriter(const std::string& fileName) : file_(QFile::decodeName(fileName.c_str())) {}

ExportFileWriter::~ExportFileWriter() {
    if (file_.isOpen())
        file_.cancelWriting();
}

bool ExportFileWriter::Open() {
    // A direct write would truncate the old file first and leave it half written on a failure.
    file_.setDirectWriteFallback(false);
    ok_ = file_.open(QIODevice::WriteOnly);
    buffer_.reserve(kFlushSize + 4096);
    return ok_;
}

void ExportFileWriter::Write(std::string_view bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= kFlushSize)
        Flush();
}

void ExportFileWriter::Line(std::string_view bytes) {
    Write(bytes);
    Write("\r\n");
}

void ExportFileWriter::Flush() {
    if (ok_ && !buffer_.empty()) {
        const auto size = static_cast<qint64>(buffer_.size());
        ok_ = file_.write(buffer_.data(), size) == size;
    }
    buffer_.clear();
}

bool ExportFileWriter::Commit() {
    if (!file_.isOpen())
        return false;
    Flush();
    if (!ok_) {
        file_.cancelWriting();
        // After cancelWriting, commit discards the temporary file and leaves the target untouched.
        file_.commit();
        return false;
    }
    return file_.commit();
}

}  // namespace tf
