#include "services/gui/show_centered.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QLayout>
#include <QPointer>
#include <QWidget>

#include "services/gui/window_placement.h"

namespace tf {

namespace {

// Ends a local event loop when the watched window is hidden or destroyed.
class HideWatcher final : public QObject {
public:
    HideWatcher(QWidget* window, QEventLoop* loop) : loop_(loop) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Destroy)
            loop_->quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop* loop_;
};

}  // namespace

void ShowCentered(QWidget* form, QWidget* over, bool modal) {
    if (!form || !over)
        return;
    // A window's frame is known only once its native window exists, and its size once its layout ran.
    form->ensurePolished();
    if (QLayout* layout = form->layout())
        layout->activate();
    if (form->isWindow())
        form->winId();
    const QRect outer = over->frameGeometry();
    const QSize size = form->frameGeometry().size();
    // C++ division truncates towards zero, as the placement asks; a window larger than the one it is
    // centred over is moved in until it is fully on that window's screen.
    const int64_t left = int64_t{outer.left()} + (int64_t{outer.width()} - size.width()) / 2;
    const int64_t top = int64_t{outer.top()} + (int64_t{outer.height()} - size.height()) / 2;
    form->move(InsideScreenOf(left, top, size, outer.center()));
    if (!modal) {
        form->show();
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(form)) {
        dialog->exec();
        return;
    }
    QPointer<QWidget> guard(form);
    const Qt::WindowModality before = form->windowModality();
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(form, &loop);
    form->show();
    if (form->isVisible())
        loop.exec();
    if (guard)
        guard->setWindowModality(before);
}

}  // namespace tf
