#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <gmock/gmock.h>

#include "test_env.h"

// Windows on one screen of a fixed size, so that where each opens can be checked. Under a real
// display (QT_QPA_PLATFORM=xcb) the tests run there instead, which is how the screenshots are taken.
int main(int argc, char** argv) {
    tf::test::IsolateUserFolders();
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    QString config;
    if (platform.isEmpty() || platform.startsWith("offscreen")) {
        config = QDir::tempPath() + QStringLiteral("/tf_screen_%1.json").arg(QCoreApplication::applicationPid());
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"screens": [{"name": "fixed", "x": 0, "y": 0, "width": 1600, "height": 1000,
                           "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", (QStringLiteral("offscreen:configfile=") + config).toUtf8());
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleMock(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    if (!config.isEmpty())
        QFile::remove(config);
    return status;
}
