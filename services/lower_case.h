#pragma once
#include <string>
#include <string_view>

namespace tf {

// Lower case of a UTF-8 text, letter by letter (the simple Unicode mapping). Bytes that are not valid
// UTF-8 stay as they are, so a file name that is not UTF-8 keeps every byte. Exclude entries and the
// paths they are compared with must both be lowered with this one function.
std::string LowerCaseText(std::string_view text);

}  // namespace tf
