/*
 * Formats byte counts with grouped digits and converts them to mebibytes.
 */
#include "services/size64.h"

#include <limits>

#include "services/format_settings.h"

namespace tf {

std::string SizeToText(int64_t value, char separator) {
    const bool negative = value < 0;
    // Through unsigned so that the smallest 64-bit value has digits too.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative)
        out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes where a multiple of three digits remains: 1234567 gets one at i = 1 and
        // i = 4. The test i > 0 keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

std::string SizeToText(int64_t value) { return SizeToText(value, CurrentFormat().ThousandSeparator); }

int32_t BytesToMB(int64_t bytes) {
    // Division truncates toward zero, so -1 byte and 1048575 bytes both give 0.
    const int64_t mb = bytes / 1048576;
    if (mb > std::numeric_limits<int32_t>::max() || mb < std::numeric_limits<int32_t>::min())
        return 0;
    return static_cast<int32_t>(mb);
}

std::string SizeToMBText(int64_t bytes) { return SizeToText(static_cast<int64_t>(BytesToMB(bytes))); }

bool SizeFitsIn32Bits(int64_t value) { return value <= 4294967295LL; }

}  // namespace tf
