#pragma once

#include <QDBusConnection>
#include <QString>

namespace tolvan::DesktopNotifications {

inline const QString serviceName = QStringLiteral("org.freedesktop.Notifications");

// Shows a notification from Tolvan through the desktop's notification server on that bus,
// without waiting for it; nothing is shown when the desktop has none.
void show(const QDBusConnection& bus, const QString& summary, const QString& body);

} // namespace tolvan::DesktopNotifications
