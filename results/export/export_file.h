#pragma once
#include <QSaveFile>
#include <string>
#include <string_view>

namespace tf {

// An export file being written: the text goes to a temporary file beside the target, which takes
// the target's place only when everything was written. A failed export so never leaves half a file,
// and an existing file of the name is replaced in one step.
class ExportFileWriter {
public:
    explicit ExportFileWriter(const std::string& fileName);
    ~ExportFileWriter();  // discards what was not committed
    ExportFileWriter(const ExportFileWriter&) = delete;
    ExportFileWriter& operator=(const ExportFileWriter&) = delete;

    // False when the file cannot be created (a missing folder, say).
    bool Open();
    void Write(std::string_view bytes);
    // Bytes followed by CR LF.
    void Line(std::string_view bytes);
    // True when every byte reached the disk and the file is in place.
    bool Commit();

private:
    void Flush();

    QSaveFile file_;
    std::string buffer_;
    bool ok_ = false;
};

}  // namespace tf
