/*
 * Converts UTF-8 text into the form each export format can hold. Apart from SeparatedField, which
 * works on the bytes as they are, the functions walk the text by code point and decide for each
 * one whether it goes out literally, escaped or replaced. The XML functions produce Latin-1 bytes
 * and share one test for literal characters, while the HTML and RTF functions produce pure ASCII.
 * RtfText takes its fallback bytes from Cp1252Byte.
 */
#include "results/export/export_escape.h"

#include <array>

#include "services/utf8.h"

namespace tf {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool XmlAllowed(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendReference(std::string& out, char32_t c) {
    out += "&#";
    out += std::to_string(static_cast<uint32_t>(c));
    out += ';';
}

// Latin-1 bytes may stand in an ISO-8859-1 document as they are; a carriage return would be
// turned into a line feed by every parser, so it goes as a reference too.
bool LiteralInLatin1Xml(char32_t c) { return c < 0x100 && c != 0xD && XmlAllowed(c); }

// The index is the byte minus 0x80, and 0 marks a byte without a character. 0x2122 stands at index
// 25, so its byte is 0x80 + 25 = 0x99.
constexpr std::array<char16_t, 32> kCp1252High{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

const char kHex[] = "0123456789abcdef";

}  // namespace

std::optional<uint8_t> Cp1252Byte(char32_t c) {
    // Outside 0x80 to 0x9F the byte equals the code point. Code points inside that range find no
    // entry in the table and give no byte.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<uint8_t>(c);
    for (size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == c)
            return static_cast<uint8_t>(0x80 + i);
    return std::nullopt;
}

std::string ToCp1252(std::string_view text, char replacement) {
    std::string out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&](char32_t c) {
        const auto b = Cp1252Byte(c);
        out += b ? static_cast<char>(*b) : replacement;
    });
    return out;
}

// A character that XML forbids may not appear as a reference either, so U+0001 becomes reference
// 65533, while the allowed U+20AC becomes reference 8364.
std::string XmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&out](char32_t c) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (LiteralInLatin1Xml(c))
            out += static_cast<char>(c);
        else
            AppendReference(out, XmlAllowed(c) ? c : kReplacement);
    });
    return out;
}

std::string XmlCData(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 12);
    bool open = false;
    int brackets = 0;  // "]" at the end of the open section
    ForEachCodePoint(text, [&](char32_t c) {
        // A reference is not recognised inside a CDATA section, so an open section is closed
        // first. The next literal character opens a new one.
        if (!LiteralInLatin1Xml(c)) {
            if (open)
                out += "]]>";
            open = false;
            AppendReference(out, XmlAllowed(c) ? c : kReplacement);
            return;
        }
        if (!open) {
            out += "<![CDATA[";
            open = true;
            brackets = 0;
        }
        // The closing mark "]]>" must not appear in the content, so the section is split before
        // the ">". The test is "at least 2" because in "]]]>" the count has already reached 3.
        if (c == '>' && brackets >= 2) {
            out += "]]><![CDATA[";
            brackets = 0;
        }
        brackets = c == ']' ? brackets + 1 : 0;
        out += static_cast<char>(c);
    });
    if (open)
        out += "]]>";
    // Empty text still yields one empty section, so the result is never an empty string.
    if (out.empty())
        out = "<![CDATA[]]>";
    return out;
}

std::string HtmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&out](char32_t c) {
        switch (c) {
        case '&': out += "&amp;"; return;
        case '<': out += "&lt;"; return;
        case '>': out += "&gt;"; return;
        case '"': out += "&quot;"; return;
        default: break;
        }
        // Control characters other than tab, line feed and carriage return come out as the
        // reference for U+FFFD.
        if (c >= 0x80 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r'))
            AppendReference(out, c < 0x20 ? kReplacement : c);
        else
            out += static_cast<char>(c);
    });
    return out;
}

std::string RtfText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto unit = [&out](char16_t u, std::optional<uint8_t> fallback) {
        out += "\\u";
        out += std::to_string(static_cast<int16_t>(u));
        if (fallback && *fallback >= 0x80) {
            out += "\\'";
            out += kHex[*fallback >> 4];
            out += kHex[*fallback & 0xF];
        } else {
            out += '?';
        }
    };
    ForEachCodePoint(text, [&](char32_t c) {
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c < 0x20 || c == 0x7F) {
            // control characters have no place in a paragraph
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x10000) {
            unit(static_cast<char16_t>(c), Cp1252Byte(c));
        } else {
            const char32_t v = c - 0x10000;
            unit(static_cast<char16_t>(0xD800 + (v >> 10)), std::nullopt);
            unit(static_cast<char16_t>(0xDC00 + (v & 0x3FF)), std::nullopt);
        }
    });
    return out;
}

std::string SeparatedField(std::string_view text, std::string_view separator) {
    // An empty separator is excluded because find would match it at position 0 and every field
    // would be quoted.
    const bool quote = (!separator.empty() && text.find(separator) != std::string_view::npos) ||
                       text.find_first_of("\"\r\n") != std::string_view::npos;
    if (!quote)
        return std::string(text);
    std::string out = "\"";
    for (const char ch : text) {
        if (ch == '"')
            out += '"';
        out += ch;
    }
    out += '"';
    return out;
}

}  // namespace tf
