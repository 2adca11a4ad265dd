#pragma once
#include <string>
#include <vector>

namespace tf::test {

// A small RTF reader for checking what our writers produce: text with the character formatting in
// force, split into paragraphs and table cells. Knows \u with its fallback, \'hh (Windows-1252),
// groups, the font and colour tables; other destinations are skipped.
struct RtfRun {
    std::string Text;  // UTF-8
    std::string Font;  // the font table's name
    int HalfPoints = 24;
    bool Bold = false;
    bool Underline = false;
    bool Italic = false;
    unsigned Color = 0;  // 0xRRGGBB; 0 also for the default colour
};

struct RtfParagraph {
    std::vector<RtfRun> Runs;
    std::string Text() const;
};

struct RtfDocument {
    bool Valid = false;  // balanced groups and an \rtf1 header
    std::vector<std::string> Fonts;
    std::vector<unsigned> Colors;  // index 0 is the default colour
    std::vector<RtfParagraph> Paragraphs;  // ended by \par
    std::vector<std::vector<std::string>> Rows;  // table rows of cell texts, ended by \row
};

RtfDocument ParseRtf(const std::string& rtf);

}  // namespace tf::test
