#pragma once
#include <QColor>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <string>
#include <vector>

namespace pellucor {

// What one styler colours: comments, numbers, keywords (upper case; matched without regard to
// case), quoted strings and delimiters.
struct StylerRules {
    std::string Name;
    std::string LineComment;
    std::string BlockStart;  // empty: no block comments
    std::string BlockEnd;
    QColor CommentColour;
    QColor NumberColour;
    QColor KeywordColour;
    bool KeywordBold = false;
    QColor SingleQuoteColour;
    QColor DoubleQuoteColour;
    std::vector<std::string> Keywords;
};

const StylerRules& JS_Style();
const StylerRules& PAS_Style();
const StylerRules& CSS_Style();
// The styler of a source extension; null for one that keeps none (".BAS", ".DPR", ".PA").
const StylerRules* StylerForExtension(const std::string& extension);

// Colours a document by a styler's rules. Block comments may span lines.
class SourceStyler final : public QSyntaxHighlighter {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SourceStyler)

public:
    SourceStyler(const StylerRules& rules, QTextDocument* document);
    const StylerRules& Rules() const { return rules_; }

protected:
    void highlightBlock(const QString& text) override;

private:
    bool IsKeyword(const QString& word) const;

    const StylerRules& rules_;
    QTextCharFormat comment_;
    QTextCharFormat number_;
    QTextCharFormat keyword_;
    QTextCharFormat single_;
    QTextCharFormat double_;
    QTextCharFormat delimiter_;
};

}  // namespace pellucor
