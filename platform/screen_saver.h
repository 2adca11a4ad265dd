#pragma once
#include <QDBusConnection>
#include <QString>
#include <optional>

namespace tf {

// The desktop's screen saver, which a long search keeps from starting.
class ScreenSaver {
public:
    virtual ~ScreenSaver() = default;
    // True when the screen saver may start, i.e. this program does not hold it off.
    virtual bool Active() = 0;
    // False holds the screen saver off, true lets it start again; repeating a state changes nothing.
    virtual void SetActive(bool on) = 0;
};

// Holds the screen saver off through org.freedesktop.ScreenSaver (Inhibit, UnInhibit) on a D-Bus bus.
// Without a bus or without the service nothing happens and Active() stays true; every call gives up
// after a short time, so a hanging desktop never stalls the search.
class DBusScreenSaver final : public ScreenSaver {
public:
    // The session bus of this login.
    DBusScreenSaver();
    // Another bus; a connection that is not connected means no bus.
    explicit DBusScreenSaver(QDBusConnection bus, int timeoutMs = kDefaultTimeoutMs);
    // Lets the screen saver start again when this object still holds it off.
    ~DBusScreenSaver() override;
    DBusScreenSaver(const DBusScreenSaver&) = delete;
    DBusScreenSaver& operator=(const DBusScreenSaver&) = delete;

    bool Active() override;
    void SetActive(bool on) override;

    static constexpr int kDefaultTimeoutMs = 1000;

private:
    QDBusConnection bus_;
    int timeoutMs_;
    std::optional<uint> cookie_;  // held while the screen saver is held off
};

}  // namespace tf
