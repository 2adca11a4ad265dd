#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tf {

// Texts in the engine are UTF-8 bytes, file names not always valid ones.

// Length of the valid UTF-8 sequence that starts at Text[Pos], with its code point in Cp; 0 when
// the bytes there are none (overlong forms, surrogates and values past U+10FFFF included).
std::size_t DecodeUtf8At(std::string_view text, std::size_t pos, char32_t& cp);
void AppendUtf8(std::string& out, char32_t cp);

// Calls F with each code point of Text in order; every byte that does not start a valid sequence
// gives U+FFFD.
template <typename F>
void ForEachCodePoint(std::string_view text, F&& f) {
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8At(text, pos, cp);
        f(len ? cp : char32_t{0xFFFD});
        pos += len ? len : 1;
    }
}

// The code points of Text; every byte that does not start a valid sequence gives U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// Text as valid UTF-8, invalid bytes replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace tf
