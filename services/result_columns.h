#pragma once
#include <array>
#include <string>

namespace tf {

// The captions of the result tree's four columns in a language; the date column reads "Datum" in both.
std::array<std::string, 4> ResultColumnCaptions(int language);

}  // namespace tf
