/*
 * Shows a packing run's progress and lets Esc ask for its end. The run drives the window from
 * outside: ShowProgress, then state texts and gauge values, then HideProgress. User input goes the
 * other way through one shared atomic flag, which this code sets to true and does not set back.
 * Labels are repainted at once, so their text appears even while the run keeps the event loop
 * waiting.
 */
#include "results/gui/tcompprog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

#include "results/archive/archive_dialog_texts.h"
#include "results/gui/named_controls.h"
#include "services/gui/show_centered.h"
#include "services/gui/window_translator.h"

namespace tf {

// The flag is held by reference, so it must outlive the dialog.
Tcompprog::Tcompprog(std::atomic<bool>& abortFlag, QWidget* parent) : QDialog(parent), abortFlag_(abortFlag) {
    setObjectName(QStringLiteral("compprog"));
    const auto gauge = [this](const char* name) {
        auto* g = new QProgressBar(this);
        g->setObjectName(QString::fromLatin1(name));
        g->setRange(0, 100);
        g->setValue(0);
        g->setMinimumWidth(520);
        return g;
    };
    auto* lbl_aktion = MakeLabel(this, "lbl_aktion");
    Lbl_state_ = MakeLabel(this, "Lbl_state");
    QFont bold = Lbl_state_->font();
    bold.setBold(true);
    Lbl_state_->setFont(bold);
    Lbl_state_->setStyleSheet(QStringLiteral("color: navy"));
    Lbl_state_->setMinimumWidth(470);
    // Plain text keeps a file name with "<b>" in it from being read as markup.
    Lbl_state_->setTextFormat(Qt::PlainText);
    gauge_step1_ = gauge("gauge_step1");
    auto* Label6 = MakeLabel(this, "Label6");
    gauge_total_ = gauge("gauge_total");
    lbl_elapsed_ = MakeLabel(this, "lbl_elapsed");
    auto* Label1 = MakeLabel(this, "Label1");
    Label1->setFont(bold);
    Label1->setStyleSheet(QStringLiteral("color: red"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* grid = new QGridLayout;
    grid->addWidget(lbl_aktion, 0, 0);
    grid->addWidget(Lbl_state_, 0, 1);
    grid->addWidget(gauge_step1_, 1, 0, 1, 2);
    grid->addWidget(Label6, 2, 0, 1, 2);
    grid->addWidget(gauge_total_, 3, 0, 1, 2);
    grid->addWidget(lbl_elapsed_, 4, 0, 1, 2);
    grid->addWidget(Label1, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->setSizeConstraint(QLayout::SetFixedSize);  // a fixed single border

    // The labels get no text above; the translator receives the window and its texts once all
    // controls exist.
    translator_ = new WindowTranslator(this, CompProgTexts());
    translator_->Apply();
}

Tcompprog::~Tcompprog() = default;

void Tcompprog::SetElapsedText(const std::string& text) {
    lbl_elapsed_->setText(QString::fromStdString(text));
    lbl_elapsed_->repaint();
}

void Tcompprog::ShowProgress() {
    adjustSize();  // centred by its real size, also on its first showing
    if (centerOver_)
        ShowCentered(this, centerOver_, false);
    else
        show();
    repaint();
}

void Tcompprog::HideProgress() { hide(); }

void Tcompprog::SetState(const std::string& text) {
    // A state with a file name ("Compressing file..." and the entry) keeps its state words whole
    // and cuts a long name in the middle, so the window keeps its size.
    const QString full = QString::fromStdString(text);
    // Before the first layout the label's own width means little, so the minimum of 470 is the
    // floor.
    const int width = std::max(Lbl_state_->width(), Lbl_state_->minimumWidth());
    const QFontMetrics metrics = Lbl_state_->fontMetrics();
    QString shown = full;
    const qsizetype dots = full.indexOf(QStringLiteral("..."));
    if (metrics.horizontalAdvance(full) > width && dots >= 0) {
        // For "Compressing file..." the dots start at 16, so the first 19 characters stay whole
        // and only the rest is cut to the width left over.
        const QString head = full.left(dots + 3) + QLatin1Char(' ');
        shown = head + metrics.elidedText(full.mid(dots + 3), Qt::ElideMiddle, width - metrics.horizontalAdvance(head));
    } else {
        shown = metrics.elidedText(full, Qt::ElideMiddle, width);
    }
    Lbl_state_->setText(shown);
    // The tool tip keeps the uncut text.
    Lbl_state_->setToolTip(full);
    Lbl_state_->repaint();
}

// QProgressBar ignores a value outside its range, so 120 is clamped to 100 to show a full bar.
void Tcompprog::SetFileGauge(int percent) { gauge_step1_->setValue(std::clamp(percent, 0, 100)); }

void Tcompprog::SetTotalGauge(int position, int maximum) {
    // A range of 0 to 0 would turn the bar into a busy indicator. With position 5 and maximum 0
    // the range becomes 0 to 1 and the value 1.
    gauge_total_->setRange(0, std::max(maximum, 1));
    gauge_total_->setValue(std::clamp(position, 0, gauge_total_->maximum()));
}

void Tcompprog::StepTotalGauge() { gauge_total_->setValue(std::min(gauge_total_->value() + 1, gauge_total_->maximum())); }

void Tcompprog::FormKeyDown(int key) {
    if (key == Qt::Key_Escape)
        abortFlag_ = true;
}

// Esc is not passed on, and other keys keep their QDialog meaning.
void Tcompprog::keyPressEvent(QKeyEvent* event) {
    FormKeyDown(event->key());
    if (event->key() != Qt::Key_Escape)
        QDialog::keyPressEvent(event);
}

// Esc stops the run; the window itself stays until the run hides it.
void Tcompprog::reject() { abortFlag_ = true; }

}  // namespace tf
