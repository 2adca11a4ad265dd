/*
 * Renders the snapshot's groups and files as separated text or as an RTF table. ExportCsv and
 * ExportUnicode share WriteTreeText and differ in how a finished line is converted. ExportRtf runs
 * RtfRenderer twice, since the font and colour tables stand in front of the body that decides
 * their content. In all three the file is opened first, and Written becomes true only through the
 * writer's Commit.
 */
#include "results/export/export_tree_text.h"

#include <cmath>
#include <vector>

#include "results/export/export_escape.h"
#include "results/export/export_file.h"
#include "results/export/export_snapshot.h"
#include "services/clock.h"
#include "services/steplog.h"
#include "services/utf8.h"

namespace tf {

namespace {

constexpr const char* kUnit = "expdlg";

// Writes the separated text; Convert turns each line into the file's bytes.
template <typename Convert>
bool WriteTreeText(ExportFileWriter& out, const ExportSnapshot& snap, const std::string& sep, Convert convert) {
    // One level of indentation when there is any file row, otherwise none, so a tree of bare
    // groups gets no empty extra column.
    const int depth = snap.HasFileNodes() ? 1 : 0;
    const size_t columns = snap.Columns.size();

    std::string line;
    const auto cell = [&](size_t i, const std::string& text, int level) {
        // The main column takes up depth + 1 fields in each row. With ";" and depth 1 a group
        // gives "sum;" and a file ";name", each followed by the ";" before the next column, so the
        // later columns line up.
        const bool main = snap.Columns[i].Index == 0;
        if (main)
            for (int k = 0; k < level; ++k)
                line += sep;
        line += SeparatedField(text, sep);
        if (main)
            for (int k = level; k < depth; ++k)
                line += sep;
        // Separators stand between columns, so none is added after the last one.
        if (i + 1 < columns)
            line += sep;
    };
    const auto flush = [&] {
        out.Line(convert(line));
        line.clear();
    };

    for (size_t i = 0; i < columns; ++i)
        cell(i, snap.Columns[i].Caption, 0);
    flush();
    for (const auto& group : snap.Groups) {
        for (size_t i = 0; i < columns; ++i)
            cell(i, GroupCellText(group, snap.Columns[i].Index), 0);
        flush();
        for (const auto& file : group.Files) {
            for (size_t i = 0; i < columns; ++i)
                cell(i, FileCellText(file, snap.Columns[i].Index, snap.Format), 1);
            flush();
        }
    }
    return out.Commit();
}

// ---- RTF --------------------------------------------------------------------------------

struct RtfFont {
    std::string Name = "MS Sans Serif";
    int PointSize = 9;  // the tree's 12-pixel font
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    uint32_t Color = 0;  // 0xRRGGBB
};

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kNavy = 0x000080;
constexpr uint32_t kRed = 0xFF0000;

// The font the tree paints a file cell in.
RtfFont FileCellFont(const ExportSnapshot& snap, const ExportFile& file, int column) {
    // Size cells are bold navy. Folder cells turn bold red only when the search ran without folder
    // protection and the folder is a protected one; the rest keep the default font.
    RtfFont font;
    if (column == 1) {
        font.Color = kNavy;
        font.Bold = true;
    } else if (column == 2 && !snap.FolderProtection && file.InProtectedFolder) {
        font.Color = kRed;
        font.Bold = true;
    }
    return font;
}

// Renders the document twice: the first pass only learns the fonts and colours in the order of
// their first use, which the tables in front of the body must list.
class RtfRenderer {
public:
    // A null writer makes this the learning pass: fonts and colours are collected and nothing is
    // written.
    RtfRenderer(const ExportSnapshot& snap, ExportFileWriter* out) : snap_(snap), out_(out) {}

    void Body() {
        Emit("\\uc1\\trowd\\trgaph70");
        long long right = 0;
        for (const auto& col : snap_.Columns) {
            // \cellx takes the right edge of a cell measured from the left, not its width, so the
            // widths are summed. In twips, 1440 to the inch, the default widths 200 and 95 at 96
            // pixels per inch give 3000 and 4425. Rounding the sum keeps rounding errors from
            // adding up.
            right += col.Width;
            const int ppi = snap_.PixelsPerInch > 0 ? snap_.PixelsPerInch : 96;
            Emit("\\cellx" + std::to_string(std::llround(static_cast<double>(right) * 1440.0 / ppi)));
        }
        RtfFont header;
        header.Bold = true;
        Emit("\\pard\\intbl");
        for (const auto& col : snap_.Columns) {
            Emit(Alignment(col.Align));
            Text(col.Caption, header);
            Emit("\\cell");
        }
        Emit("\\row");
        for (const auto& group : snap_.Groups) {
            for (const auto& col : snap_.Columns) {
                Emit("\\pard\\intbl");
                Emit(Alignment(col.Align));
                Text(GroupCellText(group, col.Index), RtfFont{});
                Emit("\\cell");
            }
            Emit("\\row");
            for (const auto& file : group.Files) {
                for (const auto& col : snap_.Columns) {
                    Emit("\\pard\\intbl");
                    Emit(Alignment(col.Align));
                    // The blank that ends the text's control words also ends the tab: a second one
                    // would stand in the cell as text.
                    if (col.Index == 0)
                        Emit("\\tab");
                    Text(FileCellText(file, col.Index, snap_.Format), FileCellFont(snap_, file, col.Index));
                    Emit("\\cell");
                }
                Emit("\\row");
            }
        }
        Emit("\\pard\\par");
    }

    // Valid only after Body has run, which fills both lists.
    std::string Tables() const {
        std::string t = "{\\fonttbl";
        for (size_t i = 0; i < fonts_.size(); ++i)
            t += "{\\f" + std::to_string(i) + " " + RtfText(fonts_[i]) + ";}";
        // The semicolon right after \colortbl closes the empty entry 0, the automatic colour. The
        // learned colours therefore start at 1, as ColorNumber counts them.
        t += "}{\\colortbl;";
        for (const uint32_t c : colors_)
            t += "\\red" + std::to_string(c >> 16) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
                 std::to_string(c & 0xFF) + ";";
        t += "}";
        return t;
    }

private:
    static std::string Alignment(ColumnAlign a) {
        return a == ColumnAlign::Right ? "\\qr" : a == ColumnAlign::Center ? "\\qc" : "";
    }

    void Emit(const std::string& s) {
        if (out_)
            out_->Write(s);
    }

    // Numbers follow the order of first use. The writing pass starts with empty lists and meets
    // the same texts in the same order, so it arrives at the numbers in the tables.
    int FontNumber(const std::string& name) {
        for (size_t i = 0; i < fonts_.size(); ++i)
            if (fonts_[i] == name)
                return static_cast<int>(i);
        fonts_.push_back(name);
        return static_cast<int>(fonts_.size()) - 1;
    }

    int ColorNumber(uint32_t color) {
        for (size_t i = 0; i < colors_.size(); ++i)
            if (colors_[i] == color)
                return static_cast<int>(i) + 1;
        // After the push the size is already the one-based number of the new colour.
        colors_.push_back(color);
        return static_cast<int>(colors_.size());
    }

    void Text(const std::string& text, const RtfFont& font) {
        // Tested before the font is registered, so an empty cell adds nothing to the tables in
        // either pass.
        if (text.empty())
            return;
        const int f = FontNumber(font.Name);
        const int c = ColorNumber(font.Color);
        if (!out_)
            return;
        std::string s;
        if (font.Underline)
            s += "\\ul";
        if (font.Italic)
            s += "\\i";
        if (font.Bold)
            s += "\\b";
        // Font, colour and size stay in force until changed, and \pard resets only paragraph
        // settings, so they are written only when they differ from the last text. The -1 start
        // values force them out the first time.
        if (f != lastFont_)
            s += "\\f" + std::to_string(f);
        if (c != lastColor_)
            s += "\\cf" + std::to_string(c);
        // \fs counts half points: 9 points become \fs18.
        if (font.PointSize != lastSize_)
            s += "\\fs" + std::to_string(font.PointSize * 2);
        lastFont_ = f, lastColor_ = c, lastSize_ = font.PointSize;
        s += ' ';
        for (const char32_t ch : DecodeUtf8(text)) {
            const auto unit = [&s](uint32_t u) {
                s += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(u))) + "\\'3f";
            };
            if (ch < 0x10000) {
                unit(ch);
            } else {
                unit(0xD800 + ((ch - 0x10000) >> 10));
                unit(0xDC00 + ((ch - 0x10000) & 0x3FF));
            }
        }
        // Switched off again at the end of the text, because these styles are not tracked between
        // cells and would run on into the next one.
        if (font.Underline)
            s += "\\ul0";
        if (font.Italic)
            s += "\\i0";
        if (font.Bold)
            s += "\\b0";
        out_->Write(s);
    }

    const ExportSnapshot& snap_;
    ExportFileWriter* out_;
    std::vector<std::string> fonts_;
    std::vector<uint32_t> colors_;
    int lastFont_ = -1;
    int lastColor_ = -1;
    int lastSize_ = -1;
};

}  // namespace

ExportOutcome ExportCsv(const ExportSnapshot& snapshot, const std::string& separator) {
    WriteStepLog(kUnit, 6338, "-");
    // The name is fixed once, so the outcome and the file agree even if the clock moves on. Each
    // format reads the clock for itself, so dated names within one run can differ.
    ExportOutcome outcome{ExportFileName(ExportFormat::Csv, snapshot, LocalNow()), false};
    ExportFileWriter out(outcome.FileName);
    // If the file cannot be opened, the outcome still carries the name it was meant to have, for
    // the list of failures.
    if (out.Open())
        outcome.Written = WriteTreeText(out, snapshot, separator, [](const std::string& l) -> const std::string& { return l; });
    WriteStepLog(kUnit, 73338, "-");
    return outcome;
}

ExportOutcome ExportUnicode(const ExportSnapshot& snapshot, const std::string& separator) {
    WriteStepLog(kUnit, 8338, "-");
    ExportOutcome outcome{ExportFileName(ExportFormat::Unicode, snapshot, LocalNow()), false};
    WriteStepLog(kUnit, 93399, "-");
    ExportFileWriter out(outcome.FileName);
    if (out.Open()) {
        WriteStepLog(kUnit, 10338, "-");
        outcome.Written = WriteTreeText(out, snapshot, separator, [](const std::string& l) { return ValidUtf8(l); });
        WriteStepLog(kUnit, 23311, "-");
    }
    return outcome;
}

ExportOutcome ExportRtf(const ExportSnapshot& snapshot) {
    ExportOutcome outcome{ExportFileName(ExportFormat::Rtf, snapshot, LocalNow()), false};
    ExportFileWriter out(outcome.FileName);
    if (!out.Open())
        return outcome;
    // Must run to its end before the tables are written.
    RtfRenderer learn(snapshot, nullptr);
    learn.Body();
    out.Write("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1043");
    out.Write(learn.Tables());
    // A fresh renderer, so that its lists and last-used values start empty as in the learning
    // pass.
    RtfRenderer(snapshot, &out).Body();
    out.Write("}");
    outcome.Written = out.Commit();
    return outcome;
}

}  // namespace tf
