#include <QApplication>
#include <cstdlib>
#include <gmock/gmock.h>

#include "test_env.h"

int main(int argc, char** argv) {
    tf::test::IsolateUserFolders();
    // The English formats of the system's locale are tested where a test names the locale.
    setenv("LC_TIME", "C", 1);
    setenv("LC_NUMERIC", "C", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);  // windows never need a screen in tests
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
