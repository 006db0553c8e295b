#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tolvan::testing {

// A session bus daemon of our own in a temporary directory, with DBUS_SESSION_BUS_ADDRESS
// pointing at it for this process and its children while the object lives.
class PrivateSessionBus {
public:
    // Who may connect: like a desktop's bus, only this user; or anyone, for programs that a
    // compositor refusing root runs as another user.
    enum class Access { thisUser, anyUser };
    struct Options {
        Access access = Access::thisUser;
        // Whether a call to a name nobody owns starts the service installed for it, as a desktop's
        // bus does. A test that stands in for such a service turns this off, or the real one may
        // start and take the name first.
        bool startsInstalledServices = true;
    };

    explicit PrivateSessionBus(Options options);
    explicit PrivateSessionBus(Access access = Access::thisUser)
        : PrivateSessionBus(Options{.access = access}) {}
    // Stops the daemon by its process id.
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool isReady() const { return !address_.isEmpty(); }
    QString error() const { return error_; }
    // A connection of this process to the bus; closed with the bus.
    QDBusConnection connection() const;

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QString error_;
    QByteArray savedAddress_;
};

} // namespace tolvan::testing
