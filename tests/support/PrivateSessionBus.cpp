#include "PrivateSessionBus.h"

#include <QFile>

#include <sys/stat.h>

namespace tolvan::testing {

namespace {

const QString kConnectionName = QStringLiteral("tolvan-private-session-bus");

// The usual session bus, open to every user.
constexpr char kAnyUserConfiguration[] = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>/usr/share/dbus-1/session.conf</include>
  <policy context="default">
    <allow user="*"/>
  </policy>
</busconfig>
)";

// The bus's own configuration for the access; empty on failure.
QStringList configurationArguments(PrivateSessionBus::Access access, const QTemporaryDir& dir) {
    if (access == PrivateSessionBus::Access::thisUser) {
        return {QStringLiteral("--session")};
    }
    QFile file(dir.filePath(QStringLiteral("bus.conf")));
    // Other users reach the socket through the directory.
    if (!file.open(QIODevice::WriteOnly) || file.write(kAnyUserConfiguration) < 0 ||
        chmod(QFile::encodeName(dir.path()).constData(), 0755) != 0) {
        return {};
    }
    return {QStringLiteral("--config-file=") + file.fileName()};
}

} // namespace

PrivateSessionBus::PrivateSessionBus(Access access)
    : savedAddress_(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")
                        ? qgetenv("DBUS_SESSION_BUS_ADDRESS")
                        : QByteArray()) {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary directory");
        return;
    }
    const QStringList configuration = configurationArguments(access, dir_);
    if (configuration.isEmpty()) {
        error_ = QStringLiteral("could not write the bus configuration");
        return;
    }
    daemon_.setStandardErrorFile(dir_.filePath(QStringLiteral("dbus-daemon.log")));
    daemon_.start(QStringLiteral("dbus-daemon"),
                  configuration + QStringList{QStringLiteral("--nofork"),
                                              QStringLiteral("--nopidfile"),
                                              QStringLiteral("--print-address=1"),
                                              QStringLiteral("--address=unix:path=") +
                                                  dir_.filePath(QStringLiteral("bus"))});
    // The daemon prints its address once it listens.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
    }
    const QString address = QString::fromUtf8(daemon_.readLine()).trimmed();
    if (address.isEmpty()) {
        error_ = QStringLiteral("dbus-daemon gave no address: ") + daemon_.errorString();
        return;
    }
    address_ = address;
    qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
}

PrivateSessionBus::~PrivateSessionBus() {
    QDBusConnection::disconnectFromBus(kConnectionName);
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) {
            daemon_.kill();
            daemon_.waitForFinished();
        }
    }
    if (savedAddress_.isNull()) {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    } else {
        qputenv("DBUS_SESSION_BUS_ADDRESS", savedAddress_);
    }
}

QDBusConnection PrivateSessionBus::connection() const {
    return QDBusConnection::connectToBus(address_, kConnectionName);
}

} // namespace tolvan::testing
