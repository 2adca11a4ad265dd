/*
 * Runs the D-Bus screen saver client against a private bus daemon, with a small service object
 * that records the calls it gets. The fixture starts the daemon and reads its address;
 * StartService puts the service on the bus from a second thread, and Client hands a new connection
 * to the class under test. The recorded list is shared by both threads and kept under a mutex. It
 * shows which holds were taken and with which cookie they were released.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/screen_saver.h"
#include "support/test_env.h"

namespace tf {
namespace {

// Stands in for the desktop's screen saver on a private bus, answering from its own thread
// so that the blocking calls of the class under test can be served.
class ScreenSaverService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // Returns a copy made under the lock, as the slots add entries from the service's thread while
    // a test reads.
    std::vector<std::string> Calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }

public Q_SLOTS:
    // An empty reason leaves a mark in the entry, so a test that expects the bare text also proves
    // that a reason was sent.
    uint Inhibit(const QString& application, const QString& reason) {
        std::lock_guard lock(mutex_);
        calls_.push_back("Inhibit " + application.toStdString() + (reason.isEmpty() ? " without reason" : ""));
        // The first hold gets 41 and the next 42, so a release with a fixed or old cookie shows up
        // in the list.
        return nextCookie_++;
    }
    void UnInhibit(uint cookie) {
        std::lock_guard lock(mutex_);
        calls_.push_back("UnInhibit " + std::to_string(cookie));
    }

private:
    std::mutex mutex_;
    std::vector<std::string> calls_;
    uint nextCookie_ = 41;
};

// A bus daemon of our own with nothing on it: no desktop service is ever reached.
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        // TearDown runs after a skip as well, so it must cope with a daemon and a service that
        // never started.
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed (scripts/setup installs it)";
        const std::string config = dir_.write("bus.conf",
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:dir=" + dir_.path().string() + "</listen>"
            "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
            "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        daemon_.start(daemon, {QStringLiteral("--config-file=") + QString::fromStdString(config),
                               QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon_.waitForStarted(10000));
        // The address may arrive later than the start. The loop ends with a full line, or when the
        // daemon exits or stays silent for ten seconds; the address is then empty and the check
        // below fails.
        while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) {
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        ASSERT_FALSE(address_.isEmpty()) << "the bus daemon gave no address";
    }

    void TearDown() override {
        if (service_) {
            QDBusConnection::disconnectFromBus(Name("service"));
            // The object lives in thread_, so its deletion is posted there and not done from this
            // thread.
            QMetaObject::invokeMethod(service_, "deleteLater");
            thread_.quit();
            // The thread has to end before the fixture's QThread member is destroyed.
            thread_.wait();
        }
        for (const QString& name : clients_)
            QDBusConnection::disconnectFromBus(name);
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.kill();
            daemon_.waitForFinished(10000);
        }
    }

    QString Name(const char* what) const { return QStringLiteral("tf-test-") + QString::fromLatin1(what); }

    // A fresh client connection to the private bus.
    QDBusConnection Client() {
        // Qt keeps connections by name for the whole process; the running number gives a second
        // client a connection of its own.
        const QString name = Name("client") + QString::number(clients_.size());
        clients_.push_back(name);
        return QDBusConnection::connectToBus(address_, name);
    }

    ScreenSaverService& StartService() {
        service_ = new ScreenSaverService;
        // The object changes thread before it is registered, so its slots run in thread_ and can
        // answer while the test thread waits.
        service_->moveToThread(&thread_);
        thread_.start();
        QDBusConnection bus = QDBusConnection::connectToBus(address_, Name("service"));
        EXPECT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        EXPECT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), service_,
                                       QDBusConnection::ExportAllSlots));
        return *service_;
    }

    test::TempDir dir_;
    QProcess daemon_;
    QString address_;
    QThread thread_;
    ScreenSaverService* service_ = nullptr;
    std::vector<QString> clients_;
};

using Calls = std::vector<std::string>;

TEST_F(PrivateBus, HoldsTheScreenSaverOffOnceAndReleasesItWithItsCookie) {
    ScreenSaverService& service = StartService();
    DBusScreenSaver saver(Client());
    ASSERT_TRUE(saver.Active());

    saver.SetActive(false);
    saver.SetActive(false);  // a second "off" must not take a second hold that is never released
    EXPECT_FALSE(saver.Active());
    EXPECT_EQ(service.Calls(), Calls{"Inhibit Tandriflex"});

    saver.SetActive(true);
    saver.SetActive(true);
    EXPECT_TRUE(saver.Active());
    EXPECT_EQ(service.Calls(), (Calls{"Inhibit Tandriflex", "UnInhibit 41"}));

    saver.SetActive(false);
    saver.SetActive(true);
    EXPECT_EQ(service.Calls(), (Calls{"Inhibit Tandriflex", "UnInhibit 41", "Inhibit Tandriflex", "UnInhibit 42"}));
}

TEST_F(PrivateBus, ReleasesAHoldWhenItGoes) {
    ScreenSaverService& service = StartService();
    {
        DBusScreenSaver saver(Client());
        saver.SetActive(false);
    }
    // The destructor has to give the hold back, and the release must have been served by the time
    // the scope is left.
    EXPECT_EQ(service.Calls(), (Calls{"Inhibit Tandriflex", "UnInhibit 41"}));
}

TEST_F(PrivateBus, WithoutBusOrServiceNothingHappens) {
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<DBusScreenSaver>()>>> cases = {
        {"a bus without the service", [&] { return std::make_unique<DBusScreenSaver>(Client()); }},
        {"no bus", [] {
             return std::make_unique<DBusScreenSaver>(QDBusConnection::connectToBus(QString(), QStringLiteral("tf-none")));
         }},
        {"no session bus address set", [] {
             // Nothing to find or to start: no address, no X display, a runtime folder without a bus.
             unsetenv("DBUS_SESSION_BUS_ADDRESS");
             unsetenv("DISPLAY");
             return std::make_unique<DBusScreenSaver>();
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        auto saver = make();
        saver->SetActive(false);
        // No hold was taken, so the saver still counts as active, although SetActive(false) was
        // called.
        EXPECT_TRUE(saver->Active());
        saver->SetActive(true);
        EXPECT_TRUE(saver->Active());
    }
}

}  // namespace
}  // namespace tf

#include "screen_saver_test.moc"
