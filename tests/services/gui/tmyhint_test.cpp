/*
 * Checks the hint settings, the values they hand to a hint about to be shown, and the real tooltip
 * that results once the hint object is installed on the application. Text wider than the limit
 * ends up in a fixed-width HTML table.
 */
#include "services/gui/tmyhint.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>


namespace tf {
namespace {

TEST(TMyHint, DefaultsAndValuesBelowOne) {
    TMyHint hint;
    EXPECT_EQ(hint.HintColor(), QColor(Qt::yellow));
    EXPECT_EQ(hint.Weite(), 200);
    EXPECT_EQ(hint.Dauer(), 10000);
    const struct {
        int written;
        // Values below 1 fall back to 200 for the width but to 2500 for the time, which is not the
        // initial 10000. From 1 upward the value is taken as written.
        int weite, dauer;
    } cases[] = {{0, 200, 2500}, {-7, 200, 2500}, {1, 1, 1}, {450, 450, 450}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        hint.SetWeite(c.written);
        hint.SetDauer(c.written);
        EXPECT_EQ(hint.Weite(), c.weite);
        EXPECT_EQ(hint.Dauer(), c.dauer);
        EXPECT_EQ(hint.property("Weite").toInt(), c.weite);
    }
    // 15654335 is EEDDBF in hex, and the lowest byte is red: BF red, DD green, EE blue.
    EXPECT_EQ(ColorFromNumber(15654335), QColor(0xBF, 0xDD, 0xEE));  // the main window's pale blue
}

TEST(TMyHint, EveryHintGetsColourWidthAndDisplayTimeAndKeepsItsText) {
    TMyHint hint;
    hint.SetHintColor(ColorFromNumber(15654335));
    hint.SetWeite(150);
    hint.SetDauer(4000);
    QString text = QStringLiteral("Suche starten");
    bool canShow = true;
    TMyHint::HintInfo info;
    hint.DoShowHint(text, canShow, info);
    EXPECT_EQ(text, QStringLiteral("Suche starten"));
    EXPECT_TRUE(canShow);
    EXPECT_EQ(info.Color, QColor(0xBF, 0xDD, 0xEE));
    EXPECT_EQ(info.MaxWidth, 150);
    EXPECT_EQ(TMyHint::HintHidePause(), 4000);

    // The widget knows nothing of the hint; installing on the application is what lets a tooltip
    // event sent to it come out restyled.
    hint.Install(qApp);
    QWidget widget;
    widget.setToolTip(QStringLiteral("For security reasons work always with the current available version!"));
    widget.show();
    QHelpEvent event(QEvent::ToolTip, QPoint(1, 1), widget.mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(&widget, &event);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("<table width=\"150\">")));
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0xBF, 0xDD, 0xEE));
    QToolTip::hideText();
}

TEST(TMyHint, OnlyPlainTextWiderThanTheLimitIsWrapped) {
    const QFont font;
    EXPECT_EQ(TMyHint::FitToWidth(QStringLiteral("Hilfe"), 200, font), QStringLiteral("Hilfe"));
    // Rich text is left alone even at a limit of 1, since wrapping would escape its tags.
    EXPECT_EQ(TMyHint::FitToWidth(QStringLiteral("<b>x</b>"), 1, font), QStringLiteral("<b>x</b>"));
    // A lone < does not make text rich: it is escaped, and the line feed becomes a br tag.
    EXPECT_EQ(TMyHint::FitToWidth(QStringLiteral("a < b & c\nzweite Zeile"), 5, font),
              QStringLiteral("<table width=\"5\"><tr><td>a &lt; b &amp; c<br>zweite Zeile</td></tr></table>"));
}

}  // namespace
}  // namespace tf
