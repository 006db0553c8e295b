#include "NotificationServer.h"

namespace tolvan::testing {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

NotificationServer::NotificationServer(QDBusConnection bus)
    : bus_(std::move(bus)) {
    isReady_ = bus_.registerObject(kPath, this, QDBusConnection::ExportScriptableContents) &&
               bus_.registerService(kService);
}

NotificationServer::~NotificationServer() {
    bus_.unregisterService(kService);
    bus_.unregisterObject(kPath);
}

uint NotificationServer::Notify(const QString&, uint, const QString&, const QString& summary,
                                const QString&, const QStringList&, const QVariantMap&, int) {
    summaries_.append(summary);
    return static_cast<uint>(summaries_.size());
}

void NotificationServer::CloseNotification(uint) {}

QStringList NotificationServer::GetCapabilities() {
    return {QStringLiteral("body")};
}

QString NotificationServer::GetServerInformation(QString& vendor, QString& version,
                                                 QString& specVersion) {
    vendor = QStringLiteral("tolvan tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("notifications");
}

} // namespace tolvan::testing
