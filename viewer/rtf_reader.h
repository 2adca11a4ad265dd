#pragma once
#include <QByteArray>

class QTextDocument;

namespace pellucor {

// The data starts like an RTF document ("{\rtf").
bool LooksLikeRtf(const QByteArray& data);

// Fills Document (emptied first) from RTF: groups, paragraphs and line breaks, bold, italic,
// underline and strike-out, font sizes, text and background colours from the colour table,
// paragraph alignment, "\'hh" in the document's code page and "\u" with its fallback skipped.
// Destinations that hold no text (font and style tables, pictures, document information, "\*"
// groups) are skipped. Never throws; a damaged document gives what could be read.
void ReadRtf(const QByteArray& data, QTextDocument& document);

}  // namespace pellucor
