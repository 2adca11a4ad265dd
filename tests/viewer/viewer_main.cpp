#include <QApplication>
#include <cstdlib>
#include <gmock/gmock.h>

#include "support/test_env.h"

int main(int argc, char** argv) {
    tf::test::IsolateUserFolders();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);  // windows never need a screen in tests
    // The web engine refuses to start as root with its sandbox; only the tests switch it off.
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    // The web engine shares its graphics contexts with the host; a host sets this before its application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
