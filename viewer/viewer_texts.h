#pragma once
#include <QString>

namespace pellucor {

// A text of the viewer in both languages.
struct ViewerText {
    const char* German;
    const char* English;
    // German for language 1, English for any other number.
    QString In(int language) const { return QString::fromUtf8(language == 1 ? German : English); }
};

// Captions by control name; null for a control without one.
const ViewerText* CaptionOf(const char* objectName);

// "PDF-Format wird nicht unterstützt ..." for the extension without its dot.
QString NotSupportedText(const QString& extensionWithoutDot, int language);
// A file that cannot be read or decoded, and a picture beyond the decoding limits.
QString UnreadableText(const QString& path, int language);
QString TooLargeText(const QString& path, int language);
// Shown above a text that was cut at the reading limit.
QString TruncatedNote(int language);

}  // namespace pellucor
