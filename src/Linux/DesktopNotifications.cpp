#include "Linux/DesktopNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>

namespace tolvan::DesktopNotifications {

void show(const QDBusConnection& bus, const QString& summary, const QString& body) {
    QDBusMessage notify = QDBusMessage::createMethodCall(
        serviceName, QStringLiteral("/org/freedesktop/Notifications"), serviceName,
        QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("app.tolvan.Tolvan")}};
    // App name, no notification to replace, icon, texts, no actions, hints, the server's timeout.
    notify << QStringLiteral("Tolvan") << 0u << QStringLiteral("app.tolvan.Tolvan") << summary
           << body << QStringList() << hints << -1;
    bus.asyncCall(notify);
}

} // namespace tolvan::DesktopNotifications
