#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace tolvan::testing {

// The smallest notification server a desktop can have: it takes every notification and keeps it
// for the test to read. Owns org.freedesktop.Notifications on `bus` while it lives.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notification {
        QString appName;
        QString summary;
        QString body;
    };

    explicit NotificationServer(QDBusConnection bus);
    ~NotificationServer() override;

    // Whether the name and the object are on the bus.
    bool isReady() const { return isReady_; }
    const std::vector<Notification>& received() const { return received_; }

public Q_SLOTS:
    Q_SCRIPTABLE uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                             const QString& summary, const QString& body,
                             const QStringList& actions, const QVariantMap& hints,
                             int expireTimeout);
    Q_SCRIPTABLE QStringList GetCapabilities();
    Q_SCRIPTABLE void CloseNotification(uint id);

private:
    QDBusConnection bus_;
    std::vector<Notification> received_;
    bool isReady_ = false;
};

} // namespace tolvan::testing
