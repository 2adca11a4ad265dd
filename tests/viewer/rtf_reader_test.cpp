/*
 * Reads short RTF texts into a QTextDocument and checks the plain text, the character formats and
 * the behaviour on broken input. For the formats, Runs flattens the document into pieces of equal
 * format and Find picks one by a word in it. Each piece therefore needs a word that no earlier
 * piece contains.
 */
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include "viewer/rtf_reader.h"

namespace pellucor {
namespace {

struct TextRun {
    QString text;
    QTextCharFormat format;
};

// Qt starts a new fragment where the character format changes, so each entry has one format
// throughout.
std::vector<TextRun> Runs(const QTextDocument& doc) {
    std::vector<TextRun> runs;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            runs.push_back({it.fragment().text(), it.fragment().charFormat()});
    return runs;
}

// Gives the first run that contains the text. The pointer goes into the vector, which therefore
// has to outlive it and stay unchanged.
const TextRun* Find(const std::vector<TextRun>& runs, const QString& text) {
    for (const TextRun& r : runs)
        if (r.text.contains(text))
            return &r;
    return nullptr;
}

TEST(RtfReader, TextAndCharactersWithoutTheSkippedDestinations) {
    const struct {
        const char* name;
        const char* rtf;
        const char* text;
    } cases[] = {
        {"plain", R"({\rtf1\ansi Hello world})", "Hello world"},
        {"paragraphs", R"({\rtf1 one\par two\line three})", "one\ntwo\nthree"},
        {"code page bytes", R"({\rtf1\ansi\ansicpg1252 Gr\'fc\'dfe \'80})", "Gr\u00FC\u00DFe \u20AC"},
        {"unicode with fallback", R"({\rtf1\uc1 A\u8364?B\u-10179?\u-8704?C})", "A\u20ACB\U0001F600C"},
        {"two fallback bytes", R"({\rtf1\uc2 x\u252\'fc\'fcy})", "x\u00FCy"},
        {"escapes", R"({\rtf1 a\{b\}c\\d\~e})", "a{b}c\\d e"},  // the plain text of a no-break space
        {"skipped destinations",
         R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red255\green0\blue0;}{\*\generator Writer;}{\info{\title T}})"
         R"({\stylesheet{\s0 Normal;}}{\pict\pngblip 89504e47}Body})",
         "Body"},
        {"binary data", "{\\rtf1 a\\bin3 {}}b}", "ab"},
        {"unknown starred group", R"({\rtf1 x{\*\unknowndest secret}y})", "xy"},
        {"tables as tabs", R"({\rtf1 a\cell b\cell\row c})", "a\tb\t\nc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        ReadRtf(QByteArray(c.rtf), doc);
        EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(c.text));
    }
}

TEST(RtfReader, FormattingFollowsTheGroups) {
    QTextDocument doc;
    // The empty entry before the first semicolon of the colour table is index 0, so \cf1 is red
    // and \cf2 is blue.
    ReadRtf(QByteArray(R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
                       R"(normal {\b bold {\i both}} \ul under\ulnone  {\fs40 big} {\cf1 red}{\cf2\highlight1 blue}})"
                       R"(\b on\b0 off})"),
            doc);
    const auto runs = Runs(doc);
    const TextRun* normal = Find(runs, QStringLiteral("normal"));
    const TextRun* bold = Find(runs, QStringLiteral("bold"));
    const TextRun* both = Find(runs, QStringLiteral("both"));
    const TextRun* under = Find(runs, QStringLiteral("under"));
    const TextRun* big = Find(runs, QStringLiteral("big"));
    const TextRun* red = Find(runs, QStringLiteral("red"));
    const TextRun* blue = Find(runs, QStringLiteral("blue"));
    const TextRun* off = Find(runs, QStringLiteral("off"));
    // A missing run ends the test here, before the checks below would follow a null pointer.
    ASSERT_TRUE(normal && bold && both && under && big && red && blue && off);
    EXPECT_EQ(normal->format.fontWeight(), QFont::Normal);
    EXPECT_EQ(normal->format.fontPointSize(), 12.0);  // the RTF default of 24 half-points
    EXPECT_EQ(bold->format.fontWeight(), QFont::Bold);
    EXPECT_FALSE(bold->format.fontItalic());
    // The inner group sets only italic and takes bold over from the group around it.
    EXPECT_EQ(both->format.fontWeight(), QFont::Bold);
    EXPECT_TRUE(both->format.fontItalic());
    EXPECT_TRUE(under->format.fontUnderline());
    EXPECT_FALSE(big->format.fontUnderline());
    // \fs counts half-points, so \fs40 is 20 points.
    EXPECT_EQ(big->format.fontPointSize(), 20.0);
    EXPECT_EQ(red->format.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(blue->format.foreground().color(), QColor(0, 0, 255));
    // \highlight takes its number from the same colour table, so 1 is red here too.
    EXPECT_EQ(blue->format.background().color(), QColor(255, 0, 0));
    // \b0 switches bold off within the same group, without a closing brace.
    EXPECT_EQ(off->format.fontWeight(), QFont::Normal);
}

TEST(RtfReader, HostileNestingAndCutDocumentsGiveWhatCouldBeRead) {
    QByteArray deep = "{\\rtf1 start";
    // Opens 100000 groups with one letter each and closes none, so a reader that called itself for
    // each group could run out of stack.
    for (int i = 0; i < 100000; ++i)
        deep += "{x";
    QTextDocument doc;
    ReadRtf(deep, doc);
    EXPECT_TRUE(doc.toPlainText().startsWith(QStringLiteral("start")));
    // Reading every level would give more than 100000 characters, so the limit shows that text
    // from the deeper groups is left out.
    EXPECT_LT(doc.toPlainText().size(), 1000);

    // The same document is used again, and the new text has to replace the old. The escape at the
    // end has one hex digit instead of two and gives no character, while the blank before it
    // stays.
    ReadRtf(QByteArray("{\\rtf1 cut \\'e"), doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("cut "));
    // Blanks and line breaks may stand before the opening brace, but other text may not.
    EXPECT_TRUE(LooksLikeRtf(QByteArray("\r\n {\\rtf1}")));
    EXPECT_FALSE(LooksLikeRtf(QByteArray("plain {\\rtf1}")));
}

}  // namespace
}  // namespace pellucor
