/*
 * Asks the running instance over the session bus to quit, then waits in an event loop until its
 * bus name disappears. The exit status is 0 when nothing was running or the instance has gone, and
 * 1 when it refused the request or outlasted the wait.
 */
#include "Linux/QuitCommand.h"

#include "Linux/ApplicationBus.h"
#include "Linux/RunningInstance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QTextStream>
#include <QTimer>

namespace tolvan::QuitCommand {

namespace {

// Longer than the instance takes to finish and keep a take that records.
constexpr int kQuitWaitMs = 15000;

// Returns the exit status, so that run() can report and leave in one statement.
int fail(const QString& message) {
    QTextStream(stderr) << "tolvan: " << message << Qt::endl;
    return 1;
}

} // namespace

int run(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !RunningInstance::exists()) {
        QTextStream(stdout) << QCoreApplication::translate("QuitCommand", "Tolvan is not running.")
                            << Qt::endl;
        return 0;
    }
    // Watched before asking, so that the instance can't be gone before anyone looks.
    QDBusServiceWatcher watcher(ApplicationBus::serviceName, bus,
                                QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, &application,
                     [] { QCoreApplication::exit(0); });
    const QDBusMessage reply = bus.call(
        QDBusMessage::createMethodCall(ApplicationBus::serviceName, ApplicationBus::objectPath,
                                       ApplicationBus::interfaceName, QStringLiteral("Quit")));
    // An error reply also covers an instance that vanished or stayed silent during the call.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return fail(
            QCoreApplication::translate("QuitCommand", "Tolvan did not take the request: ") +
            reply.errorMessage());
    }
    QTimer::singleShot(kQuitWaitMs, &application, [] { QCoreApplication::exit(1); });
    // The name may already be free after the blocking call, so it is checked before waiting.
    // Otherwise exec() returns 0 from the watcher or 1 from the timer, whichever fires first.
    if (!RunningInstance::exists() || QCoreApplication::exec() == 0) {
        QTextStream(stdout) << QCoreApplication::translate("QuitCommand", "Tolvan has quit.")
                            << Qt::endl;
        return 0;
    }
    return fail(QCoreApplication::translate("QuitCommand",
                                            "Tolvan is still running; it did not quit in time."));
}

} // namespace tolvan::QuitCommand
