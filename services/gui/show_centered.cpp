#include "services/gui/show_centered.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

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
    // A window's frame is known only once its native window exists.
    if (form->isWindow())
        form->winId();
    const QRect outer = over->frameGeometry();
    const QSize size = form->frameGeometry().size();
    // C++ division truncates towards zero, as the placement asks.
    form->move(outer.left() + (outer.width() - size.width()) / 2, outer.top() + (outer.height() - size.height()) / 2);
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
