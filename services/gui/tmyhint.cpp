/*
 * Takes over the display of tool tips with an event filter on the application. For a tool tip
 * event of a widget with a text, DoShowHint fills in colour and width and updates the shared hide
 * pause, and the filter then shows the text itself. The delay before a hint is a matter of the
 * style instead, so SetHintPause wraps the current one.
 */
#include "services/gui/tmyhint.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTextDocument>
#include <QHelpEvent>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QWidget>

namespace tf {

namespace {

// One value for the whole program, kept outside the objects because the static HintHidePause reads
// it.
int& HidePause() {
    static int pause = 10000;
    return pause;
}

// Keeps the application's look and changes only the delay before a tool tip appears.
class HintPauseStyle final : public QProxyStyle {
public:
    HintPauseStyle(QStyle* base, int pause) : QProxyStyle(base), pause_(pause) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return pause_;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

private:
    int pause_;
};

}  // namespace

// The lowest byte is red: 0x0000FFFF gives red 255, green 255 and blue 0, which is yellow.
QColor ColorFromNumber(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

TMyHint::TMyHint(QObject* owner) : QObject(owner), color_(ColorFromNumber(0x0000FFFF)) {
    setObjectName(QStringLiteral("MyHint1"));
}

TMyHint::~TMyHint() = default;

void TMyHint::DoShowHint(QString&, bool&, HintInfo& info) {
    info.Color = HintColor();
    info.MaxWidth = Weite();
    HidePause() = Dauer();
}

void TMyHint::Install(QApplication* app) {
    if (app)
        app->installEventFilter(this);
}

int TMyHint::HintHidePause() { return HidePause(); }

void TMyHint::SetHintPause(int milliseconds) {
    QStyle* current = QApplication::style();
    // The base is a fresh style of the same name, because setStyle deletes the style the
    // application had before.
    QStyle* base = current ? QStyleFactory::create(current->name()) : nullptr;
    QApplication::setStyle(new HintPauseStyle(base, milliseconds));
}

QString TMyHint::FitToWidth(const QString& text, int maxWidth, const QFont& font) {
    if (text.isEmpty() || Qt::mightBeRichText(text))
        return text;
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    if (widest <= maxWidth)
        return text;
    // Escaping comes before the line breaks go in; the other way round the break tags would be
    // shown as text.
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>").arg(maxWidth).arg(html);
}

bool TMyHint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->toolTip().isEmpty())
        return QObject::eventFilter(watched, event);  // item views and the like show their own
    QString text = widget->toolTip();
    bool canShow = true;
    HintInfo info;
    DoShowHint(text, canShow, info);
    if (!canShow) {
        QToolTip::hideText();
        return true;
    }
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, info.Color);
    palette.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(palette);
    const auto* help = static_cast<QHelpEvent*>(event);
    // The pause is read after DoShowHint has set it, so a new Dauer counts from the next hint on.
    QToolTip::showText(help->globalPos(), FitToWidth(text, info.MaxWidth, QToolTip::font()), widget, QRect(),
                       HintHidePause());
    return true;
}

}  // namespace tf
