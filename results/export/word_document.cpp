/*
 * Keeps a document in memory as paragraphs of equally formatted runs and writes it as RTF. The
 * font setters change the font for text typed afterwards; TypeText adds to the last paragraph and
 * TypeParagraph opens the next. DocumentsAdd has to come first, since typing and saving fail
 * without a document. SaveAs writes what ToRtf builds at that moment, and the document stays open
 * until Quit.
 */
#include "results/export/word_document.h"

#include "results/export/export_escape.h"
#include "results/export/export_file.h"

namespace tf {

bool RtfWordDocument::DocumentsAdd() {
    hasDocument_ = true;
    // One open paragraph exists as long as there is a document, which lets TypeText call back()
    // unchecked. Earlier text is dropped, but the chosen font and view type carry over.
    paragraphs_.assign(1, Paragraph{});
    return true;
}

bool RtfWordDocument::SplitSpecial(int& value) {
    value = 0;
    return hasDocument_;
}

bool RtfWordDocument::ClosePane(int) { return hasDocument_; }

bool RtfWordDocument::ViewType(int& type) {
    type = viewType_;
    return hasDocument_;
}

bool RtfWordDocument::SetViewType(int type) {
    viewType_ = type;
    return hasDocument_;
}

bool RtfWordDocument::SetFontName(const std::string& name) {
    font_.Name = name;
    return true;
}

bool RtfWordDocument::SetFontSize(int points) {
    if (points <= 0)
        return false;
    font_.Size = points;
    return true;
}

bool RtfWordDocument::SetFontBold(bool on) {
    font_.Bold = on;
    return true;
}

bool RtfWordDocument::SetFontUnderline(bool on) {
    font_.Underline = on;
    return true;
}

bool RtfWordDocument::SetFontColor(int32_t bgr) {
    font_.Color = bgr;
    return true;
}

bool RtfWordDocument::TypeText(const std::string& utf8Text) {
    if (!hasDocument_)
        return false;
    Paragraph& p = paragraphs_.back();
    // Typing "a" and then "b" in the same font gives one run "ab"; a change in one font field
    // starts a new run.
    if (!p.empty() && p.back().RunFont == font_)
        p.back().Text += utf8Text;
    else
        p.push_back({font_, utf8Text});
    return true;
}

bool RtfWordDocument::TypeParagraph() {
    if (!hasDocument_)
        return false;
    // An empty paragraph keeps the font it was typed in, as its mark does in a word processor.
    if (paragraphs_.back().empty())
        paragraphs_.back().push_back({font_, {}});
    paragraphs_.emplace_back();
    return true;
}

std::string RtfWordDocument::ToRtf() const {
    std::vector<std::string> fonts;
    std::vector<int32_t> colors;
    const auto fontIndex = [&fonts](const std::string& name) {
        for (size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i] == name)
                return i;
        fonts.push_back(name);
        return fonts.size() - 1;
    };
    // Color numbers start at 1 because the table written below opens with an empty entry 0, which
    // stands for the default color. Font numbers start at 0.
    const auto colorIndex = [&colors](int32_t c) {
        for (size_t i = 0; i < colors.size(); ++i)
            if (colors[i] == c)
                return i + 1;
        colors.push_back(c);
        return colors.size();
    };

    std::string body;
    // The last paragraph is the one still open at the insertion point; it ends the document unmarked.
    for (size_t p = 0; p < paragraphs_.size(); ++p) {
        const Paragraph& para = paragraphs_[p];
        if (p + 1 == paragraphs_.size() && para.empty())
            break;
        body += "\\pard\\plain";
        for (const Run& run : para) {
            const Font& f = run.RunFont;
            // RTF sizes are half points, so 12 becomes \fs24. The space ends the last control word
            // and is not part of the text; the braces keep the formatting inside the run.
            body += "{\\f" + std::to_string(fontIndex(f.Name)) + "\\fs" + std::to_string(f.Size * 2) + "\\cf" +
                    std::to_string(colorIndex(f.Color)) + (f.Bold ? "\\b" : "") + (f.Underline ? "\\ul" : "") +
                    " " + RtfText(run.Text) + "}";
        }
        body += "\\par\n";
    }

    // The body has to be complete by now: building it is what fills fonts and colors.
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl";
    for (size_t i = 0; i < fonts.size(); ++i)
        rtf += "{\\f" + std::to_string(i) + "\\fnil " + RtfText(fonts[i]) + ";}";
    rtf += "}{\\colortbl;";
    for (const int32_t c : colors) {
        // Red is the low byte: 0xFF0000 gives red 0, green 0, blue 255.
        const auto u = static_cast<uint32_t>(c);
        rtf += "\\red" + std::to_string(u & 0xFF) + "\\green" + std::to_string((u >> 8) & 0xFF) + "\\blue" +
               std::to_string((u >> 16) & 0xFF) + ";";
    }
    rtf += "}\n" + body + "}\n";
    return rtf;
}

bool RtfWordDocument::SaveAs(const std::string& fileName) {
    if (!hasDocument_)
        return false;
    ExportFileWriter out(fileName);
    if (!out.Open())
        return false;
    out.Write(ToRtf());
    return out.Commit();
}

bool RtfWordDocument::Quit() {
    hasDocument_ = false;
    return true;
}

WordFactory RtfWordFactory() {
    return [] { return std::make_unique<RtfWordDocument>(); };
}

}  // namespace tf
