/*
 * Keeps a dialog responsive while a file action runs, by letting Qt handle its events between
 * files, passes and large writes. Those events can raise the stop flag, which is held by
 * reference, and Continue reads it right after them. Progress goes to the gauges, handled files to
 * the host.
 */
#include "results/gui/dialog_progress.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <cmath>

#include "results/gui/file_action_host.h"

namespace tf {

namespace {
constexpr int kPumpIntervalMs = 20;
}

DialogProgress::DialogProgress(FileActionHost& host, QProgressBar* gauge, Scale scale, const bool& stop,
                               QProgressBar* passGauge)
    : host_(host), gauge_(gauge), scale_(scale), stop_(stop), passGauge_(passGauge) {
    sincePump_.start();
}

void DialogProgress::Pump(bool now) {
    // Letting events run after every one of 10,000 small files would cost more than the files.
    if (!now && sincePump_.elapsed() < kPumpIntervalMs)
        return;
    QCoreApplication::processEvents();
    // Restarted after the events, so the time they took does not count towards the next interval.
    sincePump_.restart();
}

bool DialogProgress::Continue() {
    Pump(false);
    return !stop_;
}

void DialogProgress::Advanced(size_t done, size_t total) {
    if (!gauge_ || total == 0)
        return;
    if (scale_ == Scale::Percent) {
        // 2 of 3 files give 66.67, shown as 67.
        gauge_->setValue(static_cast<int>(std::lround(100.0 * static_cast<double>(done) / static_cast<double>(total))));
        return;
    }
    // The maximum comes first, since QProgressBar ignores a value outside its range.
    gauge_->setMaximum(static_cast<int>(total));
    gauge_->setValue(static_cast<int>(done));
}

void DialogProgress::Handled(const MarkedFile& file) { host_.DisableFileNode(file.Path); }

void DialogProgress::PassDone(int pass, const std::string&) {
    if (passGauge_)
        passGauge_->setValue(pass);
    Pump(false);
}

void DialogProgress::Writing() { Pump(false); }

}  // namespace tf
