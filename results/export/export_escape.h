#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tf {

// Texts in the engine are UTF-8 bytes, file names not always valid ones. These helpers turn them
// into what each export format can hold.

// The Windows-1252 byte of a code point, when that code page has it.
std::optional<uint8_t> Cp1252Byte(char32_t c);
// Text in Windows-1252; characters the code page lacks become Replacement.
std::string ToCp1252(std::string_view text, char replacement = '?');

// Element text of an ISO-8859-1 XML document: "&", "<", ">" escaped, characters beyond Latin-1 as
// character references, characters XML cannot carry at all as U+FFFD.
std::string XmlText(std::string_view text);
// Text as CDATA sections of an ISO-8859-1 XML document; "]]>" and characters beyond Latin-1 are
// placed between sections, so that the parsed text equals Text.
std::string XmlCData(std::string_view text);

// HTML text: "&", "<", ">", '"' escaped, everything beyond ASCII as a character reference, so the
// page reads right whatever character set its header declares.
std::string HtmlText(std::string_view text);

// RTF text: "\", "{", "}" escaped, control characters dropped, everything beyond ASCII as "\u" with
// the Windows-1252 byte (or "?") as the fallback of readers without Unicode. Needs "\uc1" in force.
std::string RtfText(std::string_view text);

// A field of a separated text file: between double quotes, inner ones doubled, when it holds the
// separator, a double quote or a line break; else as it stands.
std::string SeparatedField(std::string_view text, std::string_view separator);

}  // namespace tf
