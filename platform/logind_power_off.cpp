/*
 * Asks logind over the system D-Bus whether the machine can be powered off or restarted, and
 * requests it. Both operations test the environment switch first and then share one helper, so a
 * refusal, a missing bus and an error reply all end in false.
 */
#include "platform/logind_power_off.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QString>
#include <cstdlib>

namespace tf {

namespace {

constexpr int kCallTimeoutMs = 10000;

// The default argument is an invalid QVariant, which stands for a call without arguments. An error
// reply, also the one for a timeout, is not a ReplyMessage and gives false.
bool CallManager(const QString& method, QDBusMessage& reply, const QVariant& argument = {}) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    QDBusInterface manager(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.login1.Manager"), bus);
    if (!manager.isValid())
        return false;
    manager.setTimeout(kCallTimeoutMs);
    reply = argument.isValid() ? manager.call(method, argument) : manager.call(method);
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

// Only the variable's presence counts, not its value.
bool LogindPowerOff::RefusedByEnvironment() { return std::getenv("TANDRIFLEX_NO_POWEROFF") != nullptr; }

bool LogindPowerOff::CanDo(PowerAction action) {
    if (RefusedByEnvironment())
        return false;
    QDBusMessage reply;
    const QString method = action == PowerAction::Reboot ? QStringLiteral("CanReboot") : QStringLiteral("CanPowerOff");
    if (!CallManager(method, reply) || reply.arguments().isEmpty())
        return false;
    // "challenge" would need a password prompt, which an unattended end cannot answer.
    return reply.arguments().constFirst().toString() == QStringLiteral("yes");
}

bool LogindPowerOff::Request(PowerAction action) {
    if (RefusedByEnvironment())
        return false;
    QDBusMessage reply;
    const QString method = action == PowerAction::Reboot ? QStringLiteral("Reboot") : QStringLiteral("PowerOff");
    // False is logind's "interactive" argument: no authorization prompt is wanted. A true result
    // means that logind replied without an error.
    return CallManager(method, reply, QVariant(false));
}

}  // namespace tf
