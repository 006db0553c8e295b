/*
 * Starts a dbus-daemon with a configuration chosen by the options, reads the address it prints and
 * publishes that in the environment. The destructor drops this process's connection, stops the
 * daemon and puts the former address back. The environment belongs to the whole process, so
 * objects whose lives overlap must go in the reverse order of their creation.
 */
#include "PrivateSessionBus.h"

#include <QFile>

#include <sys/stat.h>

namespace tolvan::testing {

namespace {

const QString kConnectionName = QStringLiteral("tolvan-private-session-bus");

constexpr char kHeader[] = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
)";
// A desktop's session bus, services started on demand included.
constexpr char kUsualRules[] = "  <include>/usr/share/dbus-1/session.conf</include>\n";
// The same without its service directories: nothing is ever started on demand.
constexpr char kRulesWithoutServices[] = R"(  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
)";
// Without such a rule the daemon turns away other ordinary users when they connect.
constexpr char kAnyUserRules[] = R"(  <policy context="default">
    <allow user="*"/>
  </policy>
)";

// The bus's own configuration for the options; empty on failure.
QStringList configurationArguments(const PrivateSessionBus::Options& options,
                                   const QTemporaryDir& dir) {
    const bool anyUser = options.access == PrivateSessionBus::Access::anyUser;
    // The plain case needs no file: --session loads the system's standard session configuration.
    if (!anyUser && options.startsInstalledServices) {
        return {QStringLiteral("--session")};
    }
    QByteArray configuration = kHeader;
    configuration += options.startsInstalledServices ? kUsualRules : kRulesWithoutServices;
    if (anyUser) {
        configuration += kAnyUserRules;
    }
    configuration += "</busconfig>\n";
    QFile file(dir.filePath(QStringLiteral("bus.conf")));
    // The file is flushed and closed when it goes out of scope on return, before the daemon is
    // started to read it.
    if (!file.open(QIODevice::WriteOnly) || file.write(configuration) < 0) {
        return {};
    }
    // Other users reach the socket through the directory.
    if (anyUser && chmod(QFile::encodeName(dir.path()).constData(), 0755) != 0) {
        return {};
    }
    return {QStringLiteral("--config-file=") + file.fileName()};
}

} // namespace

// A null savedAddress_ records that the variable was not set, so that the destructor unsets it
// again. The variable changes only once the daemon has given its address; the failure paths return
// before that.
PrivateSessionBus::PrivateSessionBus(Options options)
    : savedAddress_(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")
                        ? qgetenv("DBUS_SESSION_BUS_ADDRESS")
                        : QByteArray()) {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary directory");
        return;
    }
    const QStringList configuration = configurationArguments(options, dir_);
    if (configuration.isEmpty()) {
        error_ = QStringLiteral("could not write the bus configuration");
        return;
    }
    // The log goes to a file, so a failed start can be looked into while the directory exists, and
    // standard output carries the address.
    daemon_.setStandardErrorFile(dir_.filePath(QStringLiteral("dbus-daemon.log")));
    // --nofork keeps the daemon a direct child, so that terminate() and kill() reach it. The
    // --address option takes precedence over a listen address in the configuration.
    daemon_.start(QStringLiteral("dbus-daemon"),
                  configuration + QStringList{QStringLiteral("--nofork"),
                                              QStringLiteral("--nopidfile"),
                                              QStringLiteral("--print-address=1"),
                                              QStringLiteral("--address=unix:path=") +
                                                  dir_.filePath(QStringLiteral("bus"))});
    // The daemon prints its address once it listens.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
    }
    // The loop also ends when the daemon exits or stays silent for five seconds; the line is then
    // empty and is reported below.
    const QString address = QString::fromUtf8(daemon_.readLine()).trimmed();
    if (address.isEmpty()) {
        error_ = QStringLiteral("dbus-daemon gave no address: ") + daemon_.errorString();
        return;
    }
    address_ = address;
    qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
}

PrivateSessionBus::~PrivateSessionBus() {
    // Frees the connection name too: Qt would otherwise hand the old, dead connection to the next
    // bus object that asks for it.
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
    // Qt returns the existing connection when the name is already in use, so repeated calls share
    // one.
    return QDBusConnection::connectToBus(address_, kConnectionName);
}

} // namespace tolvan::testing
