#include "services/steplog.h"

#include <QString>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/atomic_file.h"
#include "services/clock.h"
#include "services/format_settings.h"

namespace tf {

StepLogState& StepLog() {
    static StepLogState state;
    return state;
}

std::string PadUnitName(const std::string& s) {
    return s.size() >= 10 ? s : std::string(10 - s.size(), ' ') + s;
}

std::string FormatStepLogLine(const std::string& dateTime, const std::string& unitName, int32_t step,
                              const std::string& data) {
    char number[16];
    std::snprintf(number, sizeof number, "%5d", static_cast<int>(step));
    std::string line = dateTime + " , [" + PadUnitName(unitName) + "] , [" + number + "] , data:";
    line += data == "-" ? std::string(" -") : data;
    return line;
}

namespace {

// Appending gives the bytes that rereading the whole file as lines and writing it back would give,
// without a cost that grows with the file. A file whose last line has no line end gets one first,
// so the new line never sticks to the old one.
void AppendLine(const std::string& fileName, const std::string& line) {
    const int fd = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    std::string bytes;
    struct stat st{};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n' && last != '\r')
            bytes = "\r\n";
    }
    bytes += line + "\r\n";
    WriteAll(fd, bytes);
    ::close(fd);
}

}  // namespace

void WriteStepLog(const std::string& unitName, int32_t step, const std::string& data) {
    auto& log = StepLog();
    if (!log.StepLogOn)
        return;
    const auto& fmt = CurrentFormat();
    const QString pattern = QString::fromStdString(fmt.ShortDateFormat + " " + fmt.LongTimeFormat);
    const std::string stamp = LocalNow().toString(pattern).toStdString();
    const std::string line = FormatStepLogLine(stamp, unitName, step, data);
    log.LastStep = line;
    if (!log.StepLogFile.empty())
        AppendLine(log.StepLogFile, line);
}

}  // namespace tf
