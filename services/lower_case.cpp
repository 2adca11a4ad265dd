/*
 * Lowers ASCII letters by arithmetic and other text one decoded code point at a time, copying a
 * byte that does not decode.
 */
#include "services/lower_case.h"

#include <QChar>

#include "services/utf8.h"

namespace tf {

std::string LowerCaseText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (static_cast<unsigned char>(c) < 0x80) {
            out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            ++pos;
            continue;
        }
        char32_t cp = 0;
        const size_t len = DecodeUtf8At(text, pos, cp);
        if (len == 0) {
            out += c;
            ++pos;
            continue;
        }
        // The byte length may change: U+2126 takes three bytes, its lower case U+03C9 two.
        AppendUtf8(out, QChar::toLower(cp));
        pos += len;
    }
    return out;
}

}  // namespace tf
