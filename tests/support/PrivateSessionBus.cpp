#include "PrivateSessionBus.h"

#include <QFile>

namespace tolvan::testing {

namespace {

const QString kConnectionName = QStringLiteral("tolvan-private-session-bus");

// The usual session bus without its service directories: nothing is ever started on demand.
const char* const kConfigWithoutServices = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// The daemon's configuration argument; empty when the configuration can't be written.
QString configArgument(const QTemporaryDir& dir, bool startsInstalledServices) {
    if (startsInstalledServices) {
        return QStringLiteral("--session");
    }
    QFile config(dir.filePath(QStringLiteral("session.conf")));
    if (!config.open(QIODevice::WriteOnly) || config.write(kConfigWithoutServices) < 0) {
        return {};
    }
    return QStringLiteral("--config-file=") + config.fileName();
}

} // namespace

PrivateSessionBus::PrivateSessionBus(Options options)
    : savedAddress_(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")
                        ? qgetenv("DBUS_SESSION_BUS_ADDRESS")
                        : QByteArray()) {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary directory");
        return;
    }
    const QString config = configArgument(dir_, options.startsInstalledServices);
    if (config.isEmpty()) {
        error_ = QStringLiteral("the bus configuration can't be written");
        return;
    }
    daemon_.setStandardErrorFile(dir_.filePath(QStringLiteral("dbus-daemon.log")));
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {config, QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                   QStringLiteral("--print-address=1"),
                   QStringLiteral("--address=unix:path=") + dir_.filePath(QStringLiteral("bus"))});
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
