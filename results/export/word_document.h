#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tf {

// The calls the Word export makes on a word processor: a new document, the view, the font of the
// selection, typed text and paragraphs, saving and quitting. Each gives false when it failed.
class WordApplication {
public:
    virtual ~WordApplication() = default;

    virtual bool DocumentsAdd() = 0;
    virtual bool SetVisible(bool visible) = 0;
    // The split state of the active window: 0 when it is not split.
    virtual bool SplitSpecial(int& value) = 0;
    virtual bool ClosePane(int pane) = 0;
    // The view type of the active pane: 1 normal, 2 outline, 3 print layout, 5 master document.
    virtual bool ViewType(int& type) = 0;
    virtual bool SetViewType(int type) = 0;
    // 0: the insertion point is in the main text.
    virtual bool SetSeekView(int view) = 0;

    virtual bool SetFontName(const std::string& name) = 0;
    virtual bool SetFontSize(int points) = 0;
    virtual bool SetFontBold(bool on) = 0;
    virtual bool SetFontUnderline(bool on) = 0;
    // Blue, green and red bytes from the high end: 0xFF0000 is blue.
    virtual bool SetFontColor(int32_t bgr) = 0;

    virtual bool TypeText(const std::string& utf8Text) = 0;
    virtual bool TypeParagraph() = 0;

    virtual bool SaveAs(const std::string& fileName) = 0;
    virtual bool Quit() = 0;
};

// Makes the application; null when there is none to drive.
using WordFactory = std::function<std::unique_ptr<WordApplication>()>;

// The word processor of this platform: a document kept in memory and saved as RTF, which every word
// processor opens, whatever extension the file carries.
class RtfWordDocument final : public WordApplication {
public:
    struct Font {
        std::string Name = "Times New Roman";
        int Size = 12;
        bool Bold = false;
        bool Underline = false;
        int32_t Color = 0;
        bool operator==(const Font&) const = default;
    };
    struct Run {
        Font RunFont;
        std::string Text;
    };
    using Paragraph = std::vector<Run>;

    bool DocumentsAdd() override;
    bool SetVisible(bool) override { return true; }
    bool SplitSpecial(int& value) override;
    bool ClosePane(int pane) override;
    bool ViewType(int& type) override;
    bool SetViewType(int type) override;
    bool SetSeekView(int) override { return hasDocument_; }
    bool SetFontName(const std::string& name) override;
    bool SetFontSize(int points) override;
    bool SetFontBold(bool on) override;
    bool SetFontUnderline(bool on) override;
    bool SetFontColor(int32_t bgr) override;
    bool TypeText(const std::string& utf8Text) override;
    bool TypeParagraph() override;
    bool SaveAs(const std::string& fileName) override;
    bool Quit() override;

    // The paragraphs typed so far, the last one still open.
    const std::vector<Paragraph>& Paragraphs() const { return paragraphs_; }
    // The document as saved.
    std::string ToRtf() const;

private:
    bool hasDocument_ = false;
    int viewType_ = 1;
    Font font_;
    std::vector<Paragraph> paragraphs_;
};

WordFactory RtfWordFactory();

}  // namespace tf
