/*
 * Colours source text line by line from a rule table picked by file extension. The tables are
 * built on first use and live until the program ends. The scan runs left to right and tries
 * comment, quote, number, word and single character in that order, each match moving the position
 * past what it coloured. The block state carries an open block comment over to the next line.
 */
#include "viewer/source_styler.h"

#include <QString>
#include <algorithm>

namespace pellucor {

namespace {

const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor Navy(0x00, 0x00, 0x80);
const QColor Fuchsia(0xFF, 0x00, 0xFF);
const QColor Green(0x00, 0x80, 0x00);
const QColor Teal(0x00, 0x80, 0x80);
const QColor Blue(0x00, 0x00, 0xFF);

// Delimiters of every styler; a blank and the line end delimit too.
bool IsDelimiter(QChar c) { return QStringLiteral(" ,;:.(){}[]=-*/^%<>#\t").contains(c); }

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The test for an empty token is essential: mid() with length 0 would equal it at any position,
// and the scan would see a comment everywhere. Near the line end mid() gives a shorter piece,
// which does not match.
bool StartsAt(const QString& text, qsizetype at, const std::string& token) {
    return !token.empty() && text.mid(at, static_cast<qsizetype>(token.size())) == QString::fromStdString(token);
}

}  // namespace

const StylerRules& JS_Style() {
    // The values fill StylerRules by position, so a field added or moved there must be followed in
    // all three tables.
    static const StylerRules rules{"JS_Style", "//", "<!--", "-->", Silver, Navy, Fuchsia, true, Green, Teal,
                                   {"SCRIPT", "OBJECT", "FOR", "IF", "THEN", "THIS", "DO", "WHILE", "BREAK", "{", "}",
                                    "(", ")", "SWITCH", "ELSE", "FUNCTION", "WINDOW", "DOCUMENT", ";", "RETURN",
                                    "STYLE"}};
    return rules;
}

const StylerRules& PAS_Style() {
    static const StylerRules rules{
        "PAS_Style", "//", "{", "}", Navy, Fuchsia, Green, false, Blue, Blue,
        {"UNIT", "INTERFACE", "IMPLEMENTATION", "USES", "CONST", "PRIVATE", "PUBLIC", "PUBLISHED", "PROTECTED",
         "PROPERTY", "FUNCTION", "FINALISE", "INITIALISE", "VAR", "BEGIN", "WITH", "END", "FOR", "TO", "DO", "NOT",
         "IF", "THEN", "ELSE", "CLASS", "TYPE", "WHILE", "REPEAT", "UNTIL", "BREAK", "CONTINUE", "VIRTUAL",
         "OVERRIDE", "DEFAULT", "STORED", "INHERITED", "PROCEDURE", "CONSTRUCTOR", "DESTRUCTOR"}};
    return rules;
}

const StylerRules& CSS_Style() {
    // Keywords with a leading dot can match only because highlightBlock lets a word begin with a
    // dot.
    static const StylerRules rules{"CSS_Style", "//", "", "", Navy, Fuchsia, Green, false, Blue, Blue,
                                   {".H1", ".H2", ".H3", ".H4", ".H5", ".BORDER", ".COMMENT"}};
    return rules;
}

const StylerRules* StylerForExtension(const std::string& extension) {
    // The comparison is exact: the extension must come in upper case and with its dot, so ".js"
    // would get null.
    if (extension == ".JS" || extension == ".JAVA" || extension == ".JSP")
        return &JS_Style();
    if (extension == ".PAS" || extension == ".~PAS" || extension == ".~PA")
        return &PAS_Style();
    if (extension == ".CSS")
        return &CSS_Style();
    return nullptr;
}

// Prepares the formats once, as highlightBlock runs for each line. The rules are kept by reference
// and must outlive the highlighter. The delimiter colour is not part of the table; it is teal for
// all stylers.
SourceStyler::SourceStyler(const StylerRules& rules, QTextDocument* document)
    : QSyntaxHighlighter(document), rules_(rules) {
    comment_.setForeground(rules.CommentColour);
    comment_.setFontItalic(true);
    number_.setForeground(rules.NumberColour);
    number_.setFontWeight(QFont::Bold);
    keyword_.setForeground(rules.KeywordColour);
    if (rules.KeywordBold)
        keyword_.setFontWeight(QFont::Bold);
    single_.setForeground(rules.SingleQuoteColour);
    double_.setForeground(rules.DoubleQuoteColour);
    delimiter_.setForeground(Teal);
}

bool SourceStyler::IsKeyword(const QString& word) const {
    // Only the word is changed to upper case, so a lower-case entry in a table would never match.
    const std::string upper = word.toUpper().toStdString();
    return std::find(rules_.Keywords.begin(), rules_.Keywords.end(), upper) != rules_.Keywords.end();
}

void SourceStyler::highlightBlock(const QString& text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    // State 1 means that the line ends inside a block comment. The 0 is set first so that the
    // early returns below need not care; Qt colours the following line again when this value
    // changes.
    setCurrentBlockState(0);
    if (previousBlockState() == 1) {
        // The line begins inside the comment, so the end mark may stand at column 0. Without one
        // the whole line is comment and state 1 is passed on.
        const qsizetype end = text.indexOf(QString::fromStdString(rules_.BlockEnd));
        if (end < 0) {
            setFormat(0, static_cast<int>(n), comment_);
            setCurrentBlockState(1);
            return;
        }
        i = end + static_cast<qsizetype>(rules_.BlockEnd.size());
        setFormat(0, static_cast<int>(i), comment_);
    }
    while (i < n) {
        const QChar c = text[i];
        if (StartsAt(text, i, rules_.LineComment)) {
            setFormat(static_cast<int>(i), static_cast<int>(n - i), comment_);
            return;
        }
        if (StartsAt(text, i, rules_.BlockStart)) {
            // The end is looked for behind the start mark, so the two cannot overlap. In PAS_Style
            // "{a} b" gives from 1, end 2 and stop 3, and the scan goes on at the blank.
            const qsizetype from = i + static_cast<qsizetype>(rules_.BlockStart.size());
            const qsizetype end = text.indexOf(QString::fromStdString(rules_.BlockEnd), from);
            if (end < 0) {
                setFormat(static_cast<int>(i), static_cast<int>(n - i), comment_);
                setCurrentBlockState(1);
                return;
            }
            const qsizetype stop = end + static_cast<qsizetype>(rules_.BlockEnd.size());
            setFormat(static_cast<int>(i), static_cast<int>(stop - i), comment_);
            i = stop;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            // The quoted piece is passed in one step, so a comment mark inside it has no effect. A
            // quote left open runs to the line end and does not carry over to the next line.
            qsizetype end = text.indexOf(c, i + 1);
            end = end < 0 ? n : end + 1;
            setFormat(static_cast<int>(i), static_cast<int>(end - i), c == u'\'' ? single_ : double_);
            i = end;
            continue;
        }
        if (c.isDigit()) {
            qsizetype end = i;
            // Letters are taken along, so "0xFF" and "3.14" are each one number. The digits of
            // "x12" do not come here, as the word branch has already consumed them.
            while (end < n && (text[end].isLetterOrNumber() || text[end] == u'.'))
                ++end;
            setFormat(static_cast<int>(i), static_cast<int>(end - i), number_);
            i = end;
            continue;
        }
        if (IsWordChar(c) || (c == u'.' && i + 1 < n && text[i + 1].isLetter())) {
            qsizetype end = i + 1;
            while (end < n && IsWordChar(text[end]))
                ++end;
            const QString word = text.mid(i, end - i);
            if (IsKeyword(word)) {
                setFormat(static_cast<int>(i), static_cast<int>(end - i), keyword_);
            } else if (c == u'.') {
                // The dot was only tried as part of a keyword. When that fails, the scan steps
                // over the dot alone, so that in ".begin" the word "begin" gets its own test.
                setFormat(static_cast<int>(i), 1, delimiter_);
                end = i + 1;
            }
            i = end;
            continue;
        }
        // The keyword list wins over the delimiter set: in JS_Style "(" gets the bold keyword
        // format, while "=" stays teal.
        if (IsDelimiter(c))
            setFormat(static_cast<int>(i), 1, IsKeyword(QString(c)) ? keyword_ : delimiter_);
        else if (IsKeyword(QString(c)))
            setFormat(static_cast<int>(i), 1, keyword_);
        ++i;
    }
}

}  // namespace pellucor
