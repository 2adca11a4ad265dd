/*
 * Runs the tests after isolating the user folders, with a QCoreApplication alive throughout.
 */
#include <QCoreApplication>
#include <gmock/gmock.h>

#include "test_env.h"

int main(int argc, char** argv) {
    tf::test::IsolateUserFolders();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
