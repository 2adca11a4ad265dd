/*
 * Chooses the view for a file from its name alone, without looking into the file.
 * DispatchExtension cuts the extension from the path and puts it in upper case, the form of the
 * tables; ChooseView relies on that form, since it compares letter for letter, first with whole
 * picture extensions and then inside the other lists.
 */
#include "viewer/dispatch.h"

#include <QString>
#include <algorithm>

#include "viewer/text_file.h"

namespace pellucor {

const std::vector<std::string>& PictureExtensionList() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> l = {
            ".BMP", ".RLE", ".DIB", ".ICO", ".WMF", ".EMF", ".JFIF", ".JPG", ".JPE", ".JPEG", ".WIN", ".VST", ".VDA",
            ".TGA", ".ICB", ".TIFF", ".TIF", ".FAX", ".EPS", ".PCX", ".PCC", ".SCR", ".RPF", ".RLA", ".SGI", ".RGBA",
            ".RGB", ".BW", ".PSD", ".PDD", ".PPM", ".PGM", ".PBM", ".CEL", ".PIC", ".PCD", ".CUT", ".PSP", ".PNG"};
        // ChooseView searches this list by halving, which finds entries reliably only in sorted
        // order.
        std::sort(l.begin(), l.end());
        return l;
    }();
    return list;
}

std::string DispatchExtension(std::string_view path) {
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    // The name may hold any bytes; upper case is taken of its displayed form.
    return DecodedPath(name.substr(dot)).toUpper().toStdString();
}

ViewKind ChooseView(const std::string& extension) {
    if (extension.empty())
        return ViewKind::None;
    const auto& pictures = PictureExtensionList();
    if (std::binary_search(pictures.begin(), pictures.end(), extension))
        return ViewKind::Picture;
    const std::pair<std::string_view, ViewKind> lists[] = {
        {ImageExtensions, ViewKind::Image},     {TextExtensions, ViewKind::Text},
        {BrowserExtensions, ViewKind::Browser}, {MediaExtensions, ViewKind::Media},
        {WorkbookExtensions, ViewKind::Workbook}, {SourceExtensions, ViewKind::Source},
    };
    // The order decides when a part fits several lists: ".CS" is in ".CSV" and in ".CSS", and goes
    // to the text view because that list comes first.
    for (const auto& [list, kind] : lists)
        if (list.find(extension) != std::string_view::npos)
            return kind;
    return ViewKind::None;
}

}  // namespace pellucor
