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

// The session bus's own policy with no service directories; the listen address is replaced by
// the one on the command line.
constexpr char kWithoutActivationConfiguration[] = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <keep_umask/>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// The bus's own configuration for the access and activation; empty on failure.
QStringList configurationArguments(PrivateSessionBus::Access access,
                                   PrivateSessionBus::Activation activation,
                                   const QTemporaryDir& dir) {
    const bool activates = activation == PrivateSessionBus::Activation::installedServices;
    if (access == PrivateSessionBus::Access::thisUser && activates) {
        return {QStringLiteral("--session")};
    }
    QFile file(dir.filePath(QStringLiteral("bus.conf")));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(activates ? kAnyUserConfiguration : kWithoutActivationConfiguration) < 0) {
        return {};
    }
    // Other users reach the socket through the directory.
    if (access == PrivateSessionBus::Access::anyUser &&
        chmod(QFile::encodeName(dir.path()).constData(), 0755) != 0) {
        return {};
    }
    return {QStringLiteral("--config-file=") + file.fileName()};
}

} // namespace

PrivateSessionBus::PrivateSessionBus(Access access, Activation activation)
    : savedAddress_(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")
                        ? qgetenv("DBUS_SESSION_BUS_ADDRESS")
                        : QByteArray()) {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary directory");
        return;
    }
    const QStringList configuration = configurationArguments(access, activation, dir_);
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
