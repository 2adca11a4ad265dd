/*
 * Turns a report line into markup by escaping text and value first and adding the tags afterwards,
 * so the only tags in the result are the ones written here.
 */
#include "app/report_html.h"

#include "services/language.h"
#include "services/shown_text.h"

namespace tf {

// Works in a single pass over the input, so the ampersands it writes are not escaped again.
std::string HtmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string ReportHtml(const ReportLine& line) {
    std::string html = HtmlEscape(line.Id.empty() ? line.Label : LangText(line.Id));
    if (line.Value) {
        if (!html.empty())
            html += ' ';
        html += "<b><FONT color=\"clnavy\">" + HtmlEscape(ShownText(*line.Value)) + "</FONT></b>";
    }
    return html;
}

}  // namespace tf
