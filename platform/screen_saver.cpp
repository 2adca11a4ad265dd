#include "platform/screen_saver.h"

#include <QDBusMessage>
#include <QList>
#include <QVariant>

namespace tf {
namespace {

QDBusMessage ScreenSaverCall(const char* method, const QList<QVariant>& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QString::fromLatin1(method));
    call.setArguments(arguments);
    // Only a running screen saver counts: starting a service for us could take long.
    call.setAutoStartService(false);
    return call;
}

}  // namespace

DBusScreenSaver::DBusScreenSaver() : DBusScreenSaver(QDBusConnection::sessionBus()) {}

DBusScreenSaver::DBusScreenSaver(QDBusConnection bus, int timeoutMs)
    : bus_(std::move(bus)), timeoutMs_(timeoutMs) {}

DBusScreenSaver::~DBusScreenSaver() {
    SetActive(true);
}

bool DBusScreenSaver::Active() {
    return !cookie_.has_value();
}

void DBusScreenSaver::SetActive(bool on) {
    if (!bus_.isConnected())
        return;
    if (!on && !cookie_) {
        const QDBusMessage reply = bus_.call(
            ScreenSaverCall("Inhibit", {QStringLiteral("Tandriflex"), QStringLiteral("Searching for duplicate files")}),
            QDBus::Block, timeoutMs_);
        const QList<QVariant> values = reply.arguments();
        if (reply.type() == QDBusMessage::ReplyMessage && values.size() == 1 &&
            values.front().metaType() == QMetaType::fromType<uint>())
            cookie_ = values.front().toUInt();
    } else if (on && cookie_) {
        // The cookie goes even when the call fails: a failing service is not asked again on every
        // search, and the service ends our hold with our bus connection at the latest.
        const uint cookie = *cookie_;
        cookie_.reset();
        bus_.call(ScreenSaverCall("UnInhibit", {QVariant::fromValue(cookie)}), QDBus::Block, timeoutMs_);
    }
}

}  // namespace tf
