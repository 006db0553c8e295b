/*
 * Uses ownership of one session bus name as the mark of the running instance, and sends that owner
 * blocking method calls. A process that gets Claim::claimed is the instance; others can look for
 * it and call it.
 */
#include "Linux/RunningInstance.h"

#include "Linux/ApplicationBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace tolvan::RunningInstance {

namespace {

QDBusMessage callInstance(const QString& method) {
    const QDBusMessage call = QDBusMessage::createMethodCall(
        ApplicationBus::serviceName, ApplicationBus::objectPath, ApplicationBus::interfaceName,
        method);
    return QDBusConnection::sessionBus().call(call);
}

} // namespace

Claim claim() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return Claim::noSessionBus;
    }
    // The bus gives the name to one connection at a time, so two processes starting together can't
    // both claim it.
    return bus.registerService(ApplicationBus::serviceName) ? Claim::claimed
                                                            : Claim::heldByAnother;
}

bool exists() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // The connection is tested first because interface() is null without one.
    return bus.isConnected() && bus.interface()->isServiceRegistered(ApplicationBus::serviceName);
}

std::optional<QString> copyLatestTranscript() {
    if (!exists()) {
        return std::nullopt;
    }
    // The instance may quit between the look-up and the call; then the caller does the work.
    const QDBusReply<QString> reply = callInstance(QStringLiteral("CopyLatestTranscript"));
    // Invalid for an error reply and also for an answer that is not a string.
    if (!reply.isValid()) {
        return std::nullopt;
    }
    return reply.value();
}

bool show() {
    return callInstance(QStringLiteral("Show")).type() == QDBusMessage::ReplyMessage;
}

} // namespace tolvan::RunningInstance
