#pragma once
#include <cstdint>
#include <string>

namespace tf {

// Decimal digits of Value with Separator between groups of three; negative values stay ungrouped.
std::string FormatThousands(const std::string& separator, int64_t value);
// "Now" (exactly) is today; any other text is read in the current short date format.
// Gives dd + Separator + mm + Separator + yyyy, or "-" when the text is no date.
std::string DateToDMYText(const std::string& dateText, const std::string& separator);

}  // namespace tf
