/*
 * Shortens long text by keeping up to half the byte budget from either end.
 */
#include "services/shown_text.h"

namespace tf {

namespace {

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string ShownText(std::string_view utf8, size_t maxBytes) {
    if (utf8.size() <= maxBytes)
        return std::string(utf8);
    size_t head = maxBytes / 2;
    while (head > 0 && Continuation(utf8[head]))
        --head;
    size_t tail = utf8.size() - maxBytes / 2;
    // The tail start moves forward and the head end back, so neither part exceeds maxBytes / 2;
    // the ellipsis comes on top.
    while (tail < utf8.size() && Continuation(utf8[tail]))
        ++tail;
    std::string shown(utf8.substr(0, head));
    shown += "\u2026";
    shown += utf8.substr(tail);
    return shown;
}

}  // namespace tf
