#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tf {

// A value as a label or report line shows it: whole up to MaxBytes, else its start and its end with
// an ellipsis between, cut at character boundaries. A value can be megabytes long (a path from a job
// file has no length limit); laying such a text out would take time that grows with its square.
std::string ShownText(std::string_view utf8, size_t maxBytes = 400);

}  // namespace tf
