/*
 * Takes the place of the desktop's notification service on a given bus: each Notify call becomes
 * an entry in received_, which the test reads back.
 */
#include "NotificationServer.h"

namespace tolvan::testing {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

NotificationServer::NotificationServer(QDBusConnection bus)
    : bus_(std::move(bus)) {
    // The object goes up before the name is claimed, so a client that sees the name appear can
    // already call it. If the object fails, && skips the name.
    isReady_ = bus_.registerObject(kPath, this, QDBusConnection::ExportScriptableContents) &&
               bus_.registerService(kService);
}

NotificationServer::~NotificationServer() {
    bus_.unregisterService(kService);
    bus_.unregisterObject(kPath);
}

uint NotificationServer::Notify(const QString& appName, uint, const QString&,
                                const QString& summary, const QString& body, const QStringList&,
                                const QVariantMap&, int) {
    received_.push_back({appName, summary, body});
    // The id is the count after the push, so ids start at 1. The replaced id is ignored: a
    // replacement adds another entry with a new id.
    return static_cast<uint>(received_.size());
}

QStringList NotificationServer::GetCapabilities() {
    return {QStringLiteral("body")};
}

void NotificationServer::CloseNotification(uint) {}

} // namespace tolvan::testing
