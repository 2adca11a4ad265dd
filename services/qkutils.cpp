#include "services/qkutils.h"

#include <QDate>
#include <QString>
#include <cstdio>

#include "services/format_settings.h"

namespace tf {

std::string FormatThousands(const std::string& separator, int64_t value) {
    try {
        std::string digits = std::to_string(value);
        if (value < 1000)
            return digits;
        std::string out;
        const size_t n = digits.size();
        // At most four separators: from 10^15 on the first group holds more than three digits.
        size_t groups = (n - 1) / 3;
        if (groups > 4)
            groups = 4;
        const size_t head = n - groups * 3;
        out = digits.substr(0, head);
        for (size_t i = head; i < n; i += 3)
            out += separator + digits.substr(i, 3);
        return out;
    } catch (...) {
        return {};
    }
}

std::string DateToDMYText(const std::string& dateText, const std::string& separator) {
    try {
        QDate date;
        if (dateText == "Now")
            date = QDate::currentDate();
        else
            date = QDate::fromString(QString::fromStdString(dateText),
                                     QString::fromStdString(CurrentFormat().ShortDateFormat));
        if (!date.isValid())
            return "-";
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%02d%s%02d%s%d", date.day(), separator.c_str(), date.month(),
                      separator.c_str(), date.year());
        return buffer;
    } catch (...) {
        return "-";
    }
}

}  // namespace tf
