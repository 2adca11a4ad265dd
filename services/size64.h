#pragma once
#include <cstdint>
#include <string>

namespace tf {

// Decimal digits of Value, the current thousands separator before every group of three.
std::string SizeToText(int64_t value);
std::string SizeToText(int64_t value, char separator);
// Whole mebibytes (1,048,576 bytes), truncated; 0 when the count does not fit 32 bits.
int32_t BytesToMB(int64_t bytes);
std::string SizeToMBText(int64_t bytes);
// True for values up to 4,294,967,295 (negative values included).
bool SizeFitsIn32Bits(int64_t value);

}  // namespace tf
