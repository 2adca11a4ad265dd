#pragma once
#include <string>

#include "app/search/report_line.h"

namespace tf {

// A report line in the running report's simple HTML: the line's text, then its value in navy bold
// (after a blank when text precedes it). Texts and values are escaped, so a name cannot add markup,
// and a very long value is shown shortened.
std::string ReportHtml(const ReportLine& line);

std::string HtmlEscape(const std::string& text);

}  // namespace tf
