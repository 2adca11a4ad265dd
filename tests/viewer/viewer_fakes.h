#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "support/fake_desktop_shell.h"
#include "support/test_env.h"
#include "viewer/tglimmo.h"
#include "viewer/viewer_services.h"

namespace pellucor::test {

// Records every notice of the viewer.
class RecordingMessages final : public ViewerMessages {
public:
    void Show(const Notice& notice) override { notices.push_back(notice); }
    std::vector<Notice> notices;
};

// The viewer window's tests: a folder for their files, and the window's notices and shell recorded.
class ViewerWindowTest : public ::testing::Test {
protected:
    std::unique_ptr<Tglimmo> Window(int language = 2) {
        return std::make_unique<Tglimmo>(language, messages, shell, dir.folder());
    }
    template <typename T>
    static T* Child(Tglimmo& w, const char* name) {
        return w.findChild<T*>(QLatin1String(name));
    }

    tf::test::TempDir dir;
    RecordingMessages messages;
    tf::test::FakeDesktopShell shell;
};

// Runs Inspect on the first visible window named Name once it is shown modally, then closes it;
// for calls that return only after their window has closed. Closes any modal window after
// TimeoutMs, so that a test fails instead of hanging.
inline void WhenShown(const QString& name, std::function<void(QWidget*)> inspect, int timeoutMs = 20000) {
    auto* timer = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool found = modal && modal->objectName() == name && modal->isVisible();
        if (!found && clock->elapsed() < timeoutMs)
            return;
        timer->stop();
        if (found && inspect)
            inspect(modal);
        if (modal)
            modal->close();
        timer->deleteLater();
        delete clock;
    });
    timer->start(20);
}

}  // namespace pellucor::test
