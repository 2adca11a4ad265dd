#pragma once
#include <QImage>
#include <QSize>
#include <string>

namespace pellucor {

// Decoding limits for pictures from outside: the file read into memory and the decoded pixels.
inline constexpr qint64 MaxPictureFileBytes = 256LL * 1024 * 1024;
inline constexpr qint64 MaxPicturePixels = 64LL * 1024 * 1024;  // 256 MB at four bytes a pixel
// A size a reader reports in advance that lies beyond MaxPicturePixels; an unknown size does not.
inline bool BeyondPixelLimit(QSize size) {
    return size.isValid() && static_cast<qint64>(size.width()) * size.height() > MaxPicturePixels;
}

enum class PictureStatus { Decoded, NoDecoder, TooLarge, Failed };

struct DecodedPicture {
    PictureStatus Status = PictureStatus::Failed;
    QImage Image;  // opaque RGB32 when decoded
};

// Which decoder reads the pictures of a picture-list extension: Qt's image plugin of that format
// name, else GraphicsMagick's coder of that name; either may be missing on a machine.
struct PictureDecoder {
    const char* QtFormat = nullptr;
    const char* MagickCoder = nullptr;
};
PictureDecoder DecoderFor(const std::string& extension);

// Decodes the file in the format its extension names (never one guessed from the content, so a
// file cannot choose a coder that reads other files or runs a script), within the limits above.
// The picture is drawn onto an opaque bitmap of its own size: transparency becomes white.
DecodedPicture DecodePicture(const std::string& path, const std::string& extension);

// A picture within Area is shown 1:1; a larger one is shrunk to fit with its aspect ratio kept.
bool ShowsOneToOne(QSize picture, QSize area);
QSize FittedSize(QSize picture, QSize area);

}  // namespace pellucor
