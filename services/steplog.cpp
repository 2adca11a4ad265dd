#include "services/steplog.h"

#include <QDateTime>
#include <QString>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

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
    std::snprintf(number, sizeof number, "%5d", step);
    std::string line = dateTime + " , [" + PadUnitName(unitName) + "] , [" + number + "] , data:";
    line += data == "-" ? std::string(" -") : data;
    return line;
}

void WriteStepLog(const std::string& unitName, int32_t step, const std::string& data) {
    auto& log = StepLog();
    if (!log.StepLogOn)
        return;
    try {
        const auto& fmt = CurrentFormat();
        const QString pattern = QString::fromStdString(fmt.ShortDateFormat + " " + fmt.LongTimeFormat);
        const std::string stamp = QDateTime::currentDateTime().toString(pattern).toStdString();
        const std::string line = FormatStepLogLine(stamp, unitName, step, data);
        log.LastStep = line;
        if (log.StepLogFile.empty())
            return;
        // Appending gives the same bytes as rereading and rewriting the whole file, without its cost.
        const int fd = ::open(log.StepLogFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        const std::string bytes = line + "\r\n";
        [[maybe_unused]] const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        ::close(fd);
    } catch (...) {
        // A log never interrupts its caller.
    }
}

}  // namespace tf
