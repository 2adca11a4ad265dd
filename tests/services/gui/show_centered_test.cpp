#include "services/gui/show_centered.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace tf {
namespace {

// Centred over the other window, then moved in until it is fully on the screen.
TEST(ShowCentered, CentresOverTheOuterBoundsInsideTheScreen) {
    struct Case {
        const char* name;
        QRect over;
        QSize form;
        QPoint expected;
    };
    const Case cases[] = {
        {"smaller", QRect(100, 200, 400, 300), QSize(200, 100), QPoint(200, 300)},
        {"odd difference", QRect(100, 200, 401, 301), QSize(200, 100), QPoint(200, 300)},
        // larger: -201 / 2 truncates to -100, giving (-50, 0); the left edge stops at the screen's
        {"larger", QRect(100, 100, 400, 300), QSize(700, 501), QPoint(0, 0)},
        {"off screen", QRect(0, 0, 100, 100), QSize(301, 300), QPoint(0, 0)},
        {"off the right edge", QRect(700, 100, 100, 100), QSize(300, 100), QPoint(-1, 100)},  // at the edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget over;
        over.move(c.over.topLeft());  // the outer corner; both windows get the same frame
        over.resize(c.over.size());
        over.show();
        QWidget form;
        form.resize(c.form);
        ShowCentered(&form, &over, false);
        EXPECT_TRUE(form.isVisible());
        QPoint expected = c.expected;
        if (expected.x() == -1)
            expected.setX(QGuiApplication::primaryScreen()->availableGeometry().right() + 1 - form.frameGeometry().width());
        EXPECT_EQ(form.frameGeometry().topLeft(), expected);
    }
}

TEST(ShowCentered, ModalReturnsWhenTheWindowCloses) {
    QWidget over;
    over.move(0, 0);
    over.resize(400, 400);
    over.show();

    QDialog dialog;
    dialog.resize(200, 200);
    QTimer::singleShot(0, &dialog, [&dialog] {
        EXPECT_TRUE(dialog.isModal());
        dialog.accept();
    });
    ShowCentered(&dialog, &over, true);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.pos(), QPoint(100, 100));

    QWidget plain;
    plain.resize(100, 100);
    bool sawModal = false;
    QTimer::singleShot(0, &plain, [&plain, &sawModal] {
        sawModal = plain.isModal();
        plain.close();
    });
    ShowCentered(&plain, &over, true);
    EXPECT_TRUE(sawModal);
    EXPECT_FALSE(plain.isVisible());
    EXPECT_FALSE(plain.isModal());  // the window's own modality comes back
}

TEST(ShowCentered, NullWindowsAreIgnored) {
    QWidget w;
    ShowCentered(nullptr, &w, true);
    ShowCentered(&w, nullptr, false);
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace tf
