/*
 * Asks the running instance over the session bus to toggle dictation, starting it first if needed,
 * and prints what the toggle did. The message comes from the state read before the call, not from
 * the reply. Failures go to standard error with exit status 1.
 */
#include "Linux/ToggleCommand.h"

#include "Linux/ApplicationBus.h"
#include "Linux/RunningInstance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QTextStream>

namespace tolvan::ToggleCommand {

namespace {

bool isDictating(const QDBusConnection& bus) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        ApplicationBus::serviceName, ApplicationBus::objectPath,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << ApplicationBus::interfaceName << QStringLiteral("IsDictating");
    const QDBusReply<QDBusVariant> reply = bus.call(get);
    // An error reply counts as not dictating, so a failed read affects only the wording, not the
    // toggle.
    return reply.isValid() && reply.value().variant().toBool();
}

int fail(const QString& message) {
    QTextStream(stderr) << "tolvan: " << message << Qt::endl;
    return 1;
}

} // namespace

int run(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return fail(QCoreApplication::translate(
            "ToggleCommand", "no session bus, so no Tolvan can be reached or started"));
    }

    // Must be asked before the service is started, since afterwards an instance would exist in
    // either case.
    const bool wasRunning = RunningInstance::exists();
    if (!wasRunning) {
        // Blocks until the bus has answered the start request, so the toggle below is sent only
        // after a successful start.
        const QDBusReply<void> started = bus.interface()->startService(ApplicationBus::serviceName);
        if (!started.isValid()) {
            return fail(QCoreApplication::translate(
                            "ToggleCommand", "Tolvan is not running and could not be started: ") +
                        started.error().message());
        }
    }
    // Read before the call: toggling stops a take that runs and starts one otherwise.
    const bool wasDictating = wasRunning && isDictating(bus);
    const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(
        ApplicationBus::serviceName, ApplicationBus::objectPath, ApplicationBus::interfaceName,
        QStringLiteral("ToggleDictation")));
    // An error reply, including one the bus library makes itself when no answer comes, is handled
    // here.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // A dropped toggle says why in words of its own.
        return fail(reply.errorName() == ApplicationBus::toggleDroppedError
                        ? reply.errorMessage()
                        : QCoreApplication::translate("ToggleCommand",
                                                      "Tolvan did not take the request: ") +
                              reply.errorMessage());
    }

    QTextStream out(stdout);
    if (!wasRunning) {
        out << QCoreApplication::translate("ToggleCommand", "Started Tolvan.") << ' ';
    }
    // Names the opposite of the earlier state: true before the toggle means the take is now
    // stopping.
    out << (wasDictating ? QCoreApplication::translate("ToggleCommand", "Stopping dictation.")
                         : QCoreApplication::translate("ToggleCommand", "Starting dictation."))
        << Qt::endl;
    return 0;
}

} // namespace tolvan::ToggleCommand
