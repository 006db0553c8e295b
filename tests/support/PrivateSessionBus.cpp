#include "PrivateSessionBus.h"

#include <QFile>

namespace tolvan::testing {

namespace {

const QString kConnectionName = QStringLiteral("tolvan-private-session-bus");

// The session bus's own policy with no service directories; the listen address is replaced by
// the one on the command line.
const char* const kConfigWithoutActivation = R"(<!DOCTYPE busconfig PUBLIC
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

} // namespace

PrivateSessionBus::PrivateSessionBus(Activation activation)
    : savedAddress_(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")
                        ? qgetenv("DBUS_SESSION_BUS_ADDRESS")
                        : QByteArray()) {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary directory");
        return;
    }
    daemon_.setStandardErrorFile(dir_.filePath(QStringLiteral("dbus-daemon.log")));
    QString configOption = QStringLiteral("--session");
    if (activation == Activation::none) {
        QFile config(dir_.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly) || config.write(kConfigWithoutActivation) < 0) {
            error_ = QStringLiteral("can't write the bus configuration");
            return;
        }
        configOption = QStringLiteral("--config-file=") + config.fileName();
    }
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {configOption, QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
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
