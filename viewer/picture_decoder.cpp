/*
 * Turns a picture file into an opaque bitmap, choosing the decoder by the file's extension.
 * DecodePicture looks up the decoder names, checks which of them this machine has, reads the file
 * into memory within a size limit and tries Qt first. GraphicsMagick gets the same bytes when Qt
 * lacks the format or fails, but not when Qt finds the picture too large. Both paths compare the
 * reported dimensions with the pixel limit before they decode, and both end in the same step that
 * puts the picture on white.
 */
#include "viewer/picture_decoder.h"

#include <Magick++.h>
#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

#include "viewer/text_file.h"

namespace pellucor {

namespace {

// Callers may come here any number of times and from several threads: call_once runs the setup
// once and makes the others wait for it. The pixel limit is also handed to the library, as a
// second bound besides the checks in WithMagick.
void InitializeMagickOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Without its signal handlers: they would replace the host program's own.
        MagickLib::ExceptionInfo exception;
        MagickLib::GetExceptionInfo(&exception);
        MagickLib::InitializeMagickEx(nullptr, MAGICK_OPT_NO_SIGNAL_HANDER, &exception);
        MagickLib::DestroyExceptionInfo(&exception);
        MagickLib::SetMagickResourceLimit(MagickLib::PixelsResource, static_cast<MagickLib::magick_int64_t>(MaxPicturePixels));
    });
}

// The answer depends on the image plugins installed with Qt, so it is asked at run time.
bool QtHasFormat(const char* format) {
    return format && QImageReader::supportedImageFormats().contains(QByteArray(format));
}

// CoderInfo throws for a name the library does not know, which here simply means that there is no
// such coder. The library must be initialized before its list of coders is asked.
bool MagickHasCoder(const char* coder) {
    if (!coder)
        return false;
    InitializeMagickOnce();
    try {
        return Magick::CoderInfo(coder).isReadable();
    } catch (...) {
        return false;
    }
}

// Format_RGB32 has no transparency, so the white must be there before the picture is drawn over
// it. A black pixel at half opacity comes out mid-grey, a fully transparent one white.
QImage Opaque(const QImage& image) {
    QImage bitmap(image.size(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.drawImage(0, 0, image);
    return bitmap;
}

DecodedPicture WithQt(const QByteArray& bytes, const char* format) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // With detection off, Qt uses only the handler of the given format; content of another kind
    // makes the read fail.
    reader.setAutoDetectImageFormat(false);
    // The size comes from the picture's header, before memory for the pixels is taken. 10000 by
    // 10000 is 100,000,000 pixels, above the limit of 67,108,864, and is refused here.
    if (BeyondPixelLimit(reader.size()))
        return {PictureStatus::TooLarge, {}};
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return {PictureStatus::Failed, {}};
    return {PictureStatus::Decoded, Opaque(image)};
}

// GraphicsMagick takes the format from a file's signature even when told another one. Content
// that names another picture format, or that a script-capable coder would take (PostScript,
// XML and SVG, drawing commands), never reaches it.
bool ContentNamesAnotherFormat(const QByteArray& bytes, const char* coder) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the zero bytes inside the TIFF marks; as plain C strings they would end
    // there. RIFF, PS, XML and MVG are coder names that DecoderFor never gives out, so content
    // with those marks is refused whatever the extension.
    static constexpr std::pair<std::string_view, std::string_view> kSignatures[] = {
        {"\x89PNG"sv, "PNG"sv},   {"\xFF\xD8\xFF"sv, "JPEG"sv}, {"GIF8"sv, "GIF"sv},     {"BM"sv, "BMP"sv},
        {"II*\0"sv, "TIFF"sv},    {"MM\0*"sv, "TIFF"sv},       {"8BPS"sv, "PSD"sv},     {"RIFF"sv, "RIFF"sv},
        {"%"sv, "PS"sv},          {"<"sv, "XML"sv},             {"\xEF\xBB\xBF"sv, "XML"sv}, {"push"sv, "MVG"sv},
        {"viewbox"sv, "MVG"sv},   {"\xD7\xCD\xC6\x9A"sv, "WMF"sv}};
    // Text formats may start with blanks and in either case, so they are matched on a trimmed
    // lower-case copy: "  <SVG" is caught by "<". Binary marks need the untouched bytes in raw.
    // Both arrays must outlive the views made on them.
    const QByteArray head = bytes.left(32).trimmed().toLower();
    const std::string_view h(head.constData(), static_cast<size_t>(head.size()));
    const QByteArray raw = bytes.left(32);
    const std::string_view r(raw.constData(), static_cast<size_t>(raw.size()));
    for (const auto& [magic, format] : kSignatures)
        if (r.starts_with(magic) || h.starts_with(magic))
            return format != coder;
    // Formats without a mark in the list pass, since nothing contradicts the extension.
    return false;
}

// Needs a coder name that is not null; DecodePicture calls it only after MagickHasCoder has
// accepted the name. Warnings are swallowed at each step, while errors reach the outer catch and
// become Failed.
DecodedPicture WithMagick(const QByteArray& bytes, const char* coder) {
    InitializeMagickOnce();
    if (ContentNamesAnotherFormat(bytes, coder))
        return {PictureStatus::Failed, {}};
    try {
        const Magick::Blob blob(bytes.constData(), static_cast<size_t>(bytes.size()));
        Magick::Image image;
        image.magick(coder);
        // Ping fetches the dimensions without decoding the pixels, so an oversized picture is
        // turned away cheaply. A size of 0 passes this test and is refused after the read.
        try {
            image.ping(blob);
        } catch (const Magick::Warning&) {
        }
        const qint64 pixels = static_cast<qint64>(image.columns()) * static_cast<qint64>(image.rows());
        if (pixels > MaxPicturePixels)
            return {PictureStatus::TooLarge, {}};
        // A fresh image drops whatever the ping left behind, so the coder has to be named again.
        image = Magick::Image();
        image.magick(coder);
        try {
            image.read(blob);
        } catch (const Magick::Warning&) {
            // A warning leaves a usable picture.
        }
        // After the read the image carries the format that was really used; another one than asked
        // for is refused.
        if (image.magick() != coder)
            return {PictureStatus::Failed, {}};
        const int width = static_cast<int>(image.columns());
        const int height = static_cast<int>(image.rows());
        if (width <= 0 || height <= 0 || static_cast<qint64>(width) * height > MaxPicturePixels)
            return {PictureStatus::Failed, {}};
        QImage rgba(width, height, QImage::Format_RGBA8888);
        if (rgba.isNull())
            return {PictureStatus::TooLarge, {}};
        // "RGBA" with CharPixel writes four bytes a pixel in the very order of Format_RGBA8888, so
        // each row goes straight into its scan line.
        for (int y = 0; y < height; ++y)
            image.write(0, y, static_cast<unsigned>(width), 1, "RGBA", Magick::CharPixel, rgba.scanLine(y));
        return {PictureStatus::Decoded, Opaque(rgba)};
    } catch (...) {
        return {PictureStatus::Failed, {}};
    }
}

}  // namespace

// The key must be in upper case with its dot: ".JPG" is found, "jpg" is not. An unknown extension
// gives two null names, just like the entries listed with none, and DecodePicture answers
// NoDecoder for both.
PictureDecoder DecoderFor(const std::string& extension) {
    static const std::map<std::string, PictureDecoder> decoders = {
        {".BMP", {"bmp", "BMP"}},   {".RLE", {"bmp", "BMP"}},   {".DIB", {"bmp", "BMP"}},
        {".ICO", {"ico", "ICO"}},   {".WMF", {nullptr, "WMF"}}, {".EMF", {nullptr, "EMF"}},
        {".JFIF", {"jpeg", "JPEG"}}, {".JPG", {"jpeg", "JPEG"}}, {".JPE", {"jpeg", "JPEG"}},
        {".JPEG", {"jpeg", "JPEG"}}, {".WIN", {nullptr, "TGA"}}, {".VST", {nullptr, "TGA"}},
        {".VDA", {nullptr, "TGA"}}, {".TGA", {nullptr, "TGA"}}, {".ICB", {nullptr, "TGA"}},
        {".TIFF", {"tiff", "TIFF"}}, {".TIF", {"tiff", "TIFF"}}, {".FAX", {nullptr, "FAX"}},
        // PostScript is a program: an interpreter is never run on a file from outside.
        {".EPS", {nullptr, nullptr}},
        {".PCX", {nullptr, "PCX"}}, {".PCC", {nullptr, "PCX"}}, {".SCR", {nullptr, "PCX"}},
        {".RPF", {nullptr, "RLA"}}, {".RLA", {nullptr, "RLA"}}, {".SGI", {nullptr, "SGI"}},
        {".RGBA", {nullptr, "SGI"}}, {".RGB", {nullptr, "SGI"}}, {".BW", {nullptr, "SGI"}},
        {".PSD", {nullptr, "PSD"}}, {".PDD", {nullptr, "PSD"}}, {".PPM", {"ppm", "PPM"}},
        {".PGM", {"pgm", "PGM"}},   {".PBM", {"pbm", "PBM"}},   {".CEL", {nullptr, nullptr}},
        {".PIC", {nullptr, nullptr}}, {".PCD", {nullptr, "PCD"}}, {".CUT", {nullptr, "CUT"}},
        {".PSP", {nullptr, nullptr}}, {".PNG", {"png", "PNG"}},
    };
    const auto it = decoders.find(extension);
    return it == decoders.end() ? PictureDecoder{} : it->second;
}

DecodedPicture DecodePicture(const std::string& path, const std::string& extension) {
    const PictureDecoder d = DecoderFor(extension);
    const bool qt = QtHasFormat(d.QtFormat);
    const bool magick = MagickHasCoder(d.MagickCoder);
    // Tested before the file is read, so that a file nobody can decode is not loaded into memory
    // first.
    if (!qt && !magick)
        return {PictureStatus::NoDecoder, {}};
    const auto file = ReadFilePrefix(path, MaxPictureFileBytes);
    if (!file)
        return {PictureStatus::Failed, {}};
    if (file->Truncated)
        return {PictureStatus::TooLarge, {}};
    // Starts out as Failed, so without a Qt decoder the test below leads straight to
    // GraphicsMagick.
    DecodedPicture picture;
    if (qt)
        picture = WithQt(file->Bytes, d.QtFormat);
    // GraphicsMagick knows more variants of some formats (compressed TGA, TIFF).
    if (picture.Status == PictureStatus::Failed && magick)
        picture = WithMagick(file->Bytes, d.MagickCoder);
    return picture;
}

bool ShowsOneToOne(QSize picture, QSize area) {
    return picture.width() <= area.width() && picture.height() <= area.height();
}

// A picture of 2000 by 1000 in an area of 800 by 600 becomes 800 by 400; one of 100 by 50 keeps
// its size, as nothing is enlarged.
QSize FittedSize(QSize picture, QSize area) {
    return ShowsOneToOne(picture, area) ? picture : picture.scaled(area, Qt::KeepAspectRatio);
}

}  // namespace pellucor
