/*
 * Converts RTF into the text and formatting of a QTextDocument in a single pass over the bytes.
 * The parser keeps a stack of formatting states, one for each open group, and collects text until
 * the format changes, then inserts it as one run. Raw bytes wait in one buffer for decoding and
 * decoded text in a second one for insertion, so both must be emptied before a state is changed,
 * pushed or popped. Hidden parts are still parsed, to keep the braces balanced, but add no text.
 */
#include "viewer/rtf_reader.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <cctype>
#include <string_view>
#include <vector>

#include "viewer/text_file.h"

namespace pellucor {

namespace {

// Deeper groups are dropped: no real document nests this far, a hostile one must not exhaust memory.
constexpr size_t MaxGroupDepth = 512;

// The settings that belong to a group. An opening brace copies them and the closing brace drops
// the copy, so in "{\b x} y" the y is back to normal weight without a \b0.
struct GroupState {
    bool Skip = false;  // a destination whose content is not shown
    bool ColourTable = false;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    // Font size in half points: 24 is 12 points.
    int HalfPoints = 24;
    int Foreground = 0;  // index into the colour table; 0 the default colour
    int Background = 0;
    int UnicodeSkip = 1;  // \uc: characters that follow each \u as its fallback
    Qt::Alignment Align = Qt::AlignLeft;
};

// Destinations whose text is not part of the document.
bool IsSkippedDestination(std::string_view word) {
    // The match is exact and case-sensitive. Of a field, the instruction (fldinst) is hidden while
    // its result, which is not listed, is shown as ordinary text.
    static constexpr std::string_view kSkipped[] = {
        "fonttbl", "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf", "footer",
        "footerl", "footerr", "footerf", "footnote", "fldinst", "xe", "tc", "themedata", "colorschememapping",
        "latentstyles", "datastore", "listtable", "listoverridetable", "rsidtbl", "generator", "filetbl",
        "revtbl", "pgdsctbl", "bkmkstart", "bkmkend", "annotation", "atnid", "atnauthor", "private", "template",
        "nonshppict", "shppict", "userprops", "xmlnstbl", "mmathPr", "wgrffmtfilter", "listtext"};
    for (std::string_view s : kSkipped)
        if (s == word)
            return true;
    return false;
}

// Holds a reference to the data, which must outlive the parser. The bottom entry of the stack is
// never popped, so State always has something to return.
class RtfParser {
public:
    RtfParser(const QByteArray& data, QTextDocument& document) : data_(data), cursor_(&document) {
        document.clear();
        cursor_ = QTextCursor(&document);
        stack_.push_back(GroupState{});
    }

    void Run() {
        const qsizetype n = data_.size();
        while (pos_ < n) {
            const char c = data_[pos_++];
            if (c == '{') {
                // The text so far belongs to the outer group and must be inserted with its format.
                Flush();
                // The bottom state counts too, so 511 groups can be open at once; the next one is
                // passed over up to its closing brace.
                if (stack_.size() >= MaxGroupDepth) {
                    SkipGroup();
                    continue;
                }
                stack_.push_back(stack_.back());
                // Skip is inherited, ColourTable is not: a group inside the colour table stays
                // hidden, and its semicolons do not count as entries.
                stack_.back().ColourTable = false;
            } else if (c == '}') {
                // Must come before the pop, while the state of the closing group is still on top.
                Flush();
                pendingSkip_ = 0;
                // A surplus closing brace is ignored instead of emptying the stack.
                if (stack_.size() > 1)
                    stack_.pop_back();
            } else if (c == '\\') {
                ControlSequence();
            } else if (c == '\r' || c == '\n') {
                // Line ends of the file carry no meaning in RTF.
            } else {
                Byte(static_cast<unsigned char>(c));
            }
        }
        Flush();
    }

private:
    GroupState& State() { return stack_.back(); }

    // The opening brace is already consumed, hence the start at depth 1. An escape at the very end
    // moves pos_ one past the data, which the loops tolerate because they test for less than the
    // size.
    void SkipGroup() {
        int depth = 1;
        while (pos_ < data_.size() && depth > 0) {
            const char c = data_[pos_++];
            if (c == '\\')
                ++pos_;  // an escaped brace does not count
            else if (c == '{')
                ++depth;
            else if (c == '}')
                --depth;
        }
    }

    // Splits what follows a backslash into a word of at most 32 letters, an optional number and
    // one delimiting blank. "\fs28 Text" gives the word fs with 28, and the text starts at T; a
    // second blank would already be text.
    void ControlSequence() {
        if (pos_ >= data_.size())
            return;
        const char c = data_[pos_];
        // The cast is needed because isalpha is undefined for negative values, which bytes from
        // 0x80 up have where char is signed.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            ControlSymbol(c);
            return;
        }
        const qsizetype start = pos_;
        while (pos_ < data_.size() && pos_ - start < 32 && std::isalpha(static_cast<unsigned char>(data_[pos_])))
            ++pos_;
        const std::string word(data_.constData() + start, static_cast<size_t>(pos_ - start));
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        if (pos_ < data_.size() && data_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        int digits = 0;
        // Ten digits at most, so that the sum cannot overflow a long long.
        while (pos_ < data_.size() && std::isdigit(static_cast<unsigned char>(data_[pos_])) && digits < 10) {
            param = param * 10 + (data_[pos_++] - '0');
            hasParam = true;
            ++digits;
        }
        if (negative)
            param = -param;
        if (pos_ < data_.size() && data_[pos_] == ' ')
            ++pos_;
        ControlWord(word, hasParam, static_cast<int>(param));
    }

    void ControlSymbol(char c) {
        switch (c) {
            case '\\':
            case '{':
            case '}': Byte(static_cast<unsigned char>(c)); break;
            case '~': Char(QChar(0x00A0)); break;
            case '_': Char(QChar(0x2011)); break;
            case '-': break;  // optional hyphen
            // Marks an optional destination. The whole group is hidden, whichever word follows.
            case '*': State().Skip = true; break;
            // Two hex digits name one byte in the document's code page: \'e9 becomes 0xE9, an é in
            // code page 1252. Digits that are not hex are passed over without output.
            case '\'': {
                if (pos_ + 2 > data_.size()) {
                    pos_ = data_.size();  // cut inside the escape
                    return;
                }
                bool ok = false;
                const int value = data_.mid(pos_, 2).toInt(&ok, 16);
                pos_ += 2;
                if (ok)
                    Byte(static_cast<unsigned char>(value));
                break;
            }
            // A backslash before a line end counts as a paragraph mark, unlike the bare line ends
            // that Run ignores.
            case '\r':
            case '\n': Paragraph(); break;
            default: break;
        }
    }

    // The order of the tests matters. Binary data is jumped first, even in hidden groups; then the
    // colour table takes its words for itself; destinations and characters come next, and what
    // remains is treated as formatting.
    void ControlWord(const std::string& w, bool hasParam, int param) {
        GroupState& s = State();
        // A switch without a number turns on: \b and \b1 set bold, \b0 clears it.
        const bool on = !hasParam || param != 0;
        if (w == "bin") {
            // Binary data of Param bytes follows: it is never text.
            Flush();
            // A length beyond the end of the data just ends the loop in Run.
            pos_ += std::max(0, param);
            return;
        }
        // Skip hides the table's text, while ColourTable lets Byte see its semicolons. A later
        // table replaces the earlier one.
        if (w == "colortbl") {
            s.Skip = true;
            s.ColourTable = true;
            colours_.clear();
            pendingColour_ = QColor(0, 0, 0);
            colourStarted_ = false;
            return;
        }
        if (s.ColourTable) {
            if (w == "red") { pendingColour_.setRed(std::clamp(param, 0, 255)); colourStarted_ = true; }
            if (w == "green") { pendingColour_.setGreen(std::clamp(param, 0, 255)); colourStarted_ = true; }
            if (w == "blue") { pendingColour_.setBlue(std::clamp(param, 0, 255)); colourStarted_ = true; }
            return;
        }
        if (IsSkippedDestination(w)) {
            s.Skip = true;
            return;
        }
        if (w == "ansicpg" && hasParam) {
            codePage_ = param;
            return;
        }
        if (w == "uc" && hasParam) {
            s.UnicodeSkip = std::clamp(param, 0, 10);
            return;
        }
        if (w == "u" && hasParam) {
            // The number is a signed 16-bit value, so units above 32767 are written as negative:
            // -3913 stands for 61623, which is 0xF0B7. A character outside the 16-bit range comes
            // as two such units, which meet again in text_.
            const int unit = param < 0 ? param + 65536 : param;
            Char(QChar(static_cast<char16_t>(unit & 0xFFFF)));
            pendingSkip_ = s.UnicodeSkip;
            return;
        }
        // Tables are flattened: each row becomes a paragraph, and each cell ends with a tab.
        if (w == "par" || w == "sect" || w == "page" || w == "row") { Paragraph(); return; }
        if (w == "line") { Char(QChar(QChar::LineSeparator)); return; }
        if (w == "tab" || w == "cell") { Char(QChar(u'\t')); return; }
        if (w == "lquote") { Char(QChar(0x2018)); return; }
        if (w == "rquote") { Char(QChar(0x2019)); return; }
        if (w == "ldblquote") { Char(QChar(0x201C)); return; }
        if (w == "rdblquote") { Char(QChar(0x201D)); return; }
        if (w == "bullet") { Char(QChar(0x2022)); return; }
        if (w == "endash") { Char(QChar(0x2013)); return; }
        if (w == "emdash") { Char(QChar(0x2014)); return; }

        // Formatting: what is pending was written in the old format.
        Flush();
        // Resets the character format only. Losing Skip here would make the text of a hidden
        // destination visible, and the alignment belongs to the paragraph.
        if (w == "plain") {
            const GroupState keep = s;
            s = GroupState{};
            s.Skip = keep.Skip;
            s.UnicodeSkip = keep.UnicodeSkip;
            s.Align = keep.Align;
        } else if (w == "pard") {
            s.Align = Qt::AlignLeft;
        } else if (w == "b") {
            s.Bold = on;
        } else if (w == "i") {
            s.Italic = on;
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw") {
            // The underline variants are all shown as a simple line.
            s.Underline = on;
        } else if (w == "ulnone") {
            s.Underline = false;
        } else if (w == "strike") {
            s.Strike = on;
        } else if (w == "fs" && hasParam && param > 0) {
            s.HalfPoints = std::clamp(param, 2, 3276);
        } else if (w == "cf" && hasParam) {
            // Kept as an index and looked up only when text is inserted, so any number may be
            // stored; Colour deals with those outside the table.
            s.Foreground = param;
        } else if ((w == "cb" || w == "highlight") && hasParam) {
            s.Background = param;
        } else if (w == "qc") {
            s.Align = Qt::AlignHCenter;
        } else if (w == "qr") {
            s.Align = Qt::AlignRight;
        } else if (w == "qj") {
            s.Align = Qt::AlignJustify;
        } else if (w == "ql") {
            s.Align = Qt::AlignLeft;
        }
    }

    void Byte(unsigned char b) {
        GroupState& s = State();
        // Tested before Skip, which is also set inside the table and would otherwise swallow the
        // semicolons. The table ";\red255;" gives entry 0 as an invalid colour, meaning the
        // default, and entry 1 as red.
        if (s.ColourTable) {
            if (b == ';') {
                // An entry without components (the first, usually) stands for the default colour.
                colours_.push_back(colourStarted_ ? pendingColour_ : QColor());
                pendingColour_ = QColor(0, 0, 0);
                colourStarted_ = false;
            }
            return;
        }
        if (s.Skip)
            return;
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        // Bytes from 0x80 up are gathered, not decoded one by one, so that a character made of two
        // of them reaches DecodeCodePage whole.
        if (b < 0x80) {
            FlushBytes();
            Char(QChar(static_cast<char16_t>(b)));
        } else {
            bytes_.append(static_cast<char>(b));
        }
    }

    void Char(QChar c) {
        if (State().Skip)
            return;
        // The waiting bytes come earlier in the document and must be decoded first to keep the
        // order.
        FlushBytes();
        text_ += c;
    }

    void FlushBytes() {
        if (bytes_.isEmpty())
            return;
        text_ += DecodeCodePage(bytes_, codePage_);
        bytes_.clear();
    }

    QTextCharFormat CurrentFormat() const {
        const GroupState& s = stack_.back();
        QTextCharFormat f;
        f.setFontWeight(s.Bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.Italic);
        f.setFontUnderline(s.Underline);
        f.setFontStrikeOut(s.Strike);
        // Divided as a floating-point number so that half sizes survive: 23 becomes 11.5 points.
        f.setFontPointSize(s.HalfPoints / 2.0);
        // An invalid colour leaves the property unset, and the document's default applies.
        if (const QColor c = Colour(s.Foreground); c.isValid())
            f.setForeground(c);
        if (const QColor c = Colour(s.Background); c.isValid())
            f.setBackground(c);
        return f;
    }

    QColor Colour(int index) const {
        return index >= 0 && index < static_cast<int>(colours_.size()) ? colours_[static_cast<size_t>(index)] : QColor();
    }

    // Inserts the collected text with the state on top of the stack, so it has to run before that
    // state changes. With nothing collected, it leaves the document alone.
    void Flush() {
        FlushBytes();
        if (text_.isEmpty())
            return;
        ApplyAlignment();
        cursor_.insertText(text_, CurrentFormat());
        text_.clear();
    }

    // Alignment belongs to the whole paragraph in Qt, so the last run inserted into a paragraph
    // decides it.
    void ApplyAlignment() {
        QTextBlockFormat block = cursor_.blockFormat();
        if (block.alignment() != State().Align) {
            block.setAlignment(State().Align);
            cursor_.setBlockFormat(block);
        }
    }

    void Paragraph() {
        if (State().Skip)
            return;
        Flush();
        // Needed for an empty paragraph, where Flush returns before it sets the alignment.
        ApplyAlignment();
        cursor_.insertBlock(cursor_.blockFormat(), CurrentFormat());
    }

    const QByteArray& data_;
    qsizetype pos_ = 0;
    QTextCursor cursor_;
    std::vector<GroupState> stack_;
    std::vector<QColor> colours_;
    QColor pendingColour_{0, 0, 0};
    bool colourStarted_ = false;
    // Used until the document names its own code page with \ansicpg.
    int codePage_ = 1252;
    int pendingSkip_ = 0;
    // Decoded text not yet inserted; it comes before the raw bytes still waiting in bytes_.
    QString text_;
    QByteArray bytes_;
};

}  // namespace

// Blanks and line ends before the opening brace are allowed; the mark itself must be in lower
// case. Empty data gives false.
bool LooksLikeRtf(const QByteArray& data) {
    qsizetype i = 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\r' || data[i] == '\n' || data[i] == '\t'))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

// The document is cleared before parsing starts, so its earlier content is gone even when the data
// is empty.
void ReadRtf(const QByteArray& data, QTextDocument& document) {
    try {
        RtfParser parser(data, document);
        parser.Run();
    } catch (...) {
        // What was read stays; a damaged document never takes the viewer down.
    }
}

}  // namespace pellucor
