#include "Linux/RunningInstance.h"

#include "Linux/ApplicationBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace tolvan::RunningInstance {

bool exists() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()->isServiceRegistered(ApplicationBus::serviceName);
}

std::optional<QString> copyLatestTranscript() {
    if (!exists()) {
        return std::nullopt;
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(
        ApplicationBus::serviceName, ApplicationBus::objectPath, ApplicationBus::interfaceName,
        QStringLiteral("CopyLatestTranscript"));
    // The instance may quit between the look-up and the call; then the caller does the work.
    const QDBusReply<QString> reply = QDBusConnection::sessionBus().call(call);
    if (!reply.isValid()) {
        return std::nullopt;
    }
    return reply.value();
}

} // namespace tolvan::RunningInstance
