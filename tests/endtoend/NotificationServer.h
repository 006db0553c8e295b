#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tolvan::testing {

// The smallest notification server a desktop can have: takes every notification and shows none,
// so that no program falls back to a popup window of its own that would take the focus. Owns
// its well-known name on `bus` while it lives.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit NotificationServer(QDBusConnection bus);
    ~NotificationServer() override;

    bool isReady() const { return isReady_; }
    // The summaries of the notifications so far.
    QStringList summaries() const { return summaries_; }

public Q_SLOTS:
    Q_SCRIPTABLE uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                             const QString& summary, const QString& body,
                             const QStringList& actions, const QVariantMap& hints, int timeout);
    Q_SCRIPTABLE void CloseNotification(uint id);
    Q_SCRIPTABLE QStringList GetCapabilities();
    Q_SCRIPTABLE QString GetServerInformation(QString& vendor, QString& version,
                                              QString& specVersion);

private:
    QDBusConnection bus_;
    QStringList summaries_;
    bool isReady_ = false;
};

} // namespace tolvan::testing
