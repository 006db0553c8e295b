#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <utility>
#include <vector>

namespace tolvan::testing {

// Listens on `bus` for what objects at `path` announce of `interface`'s properties with
// org.freedesktop.DBus.Properties.PropertiesChanged, as a panel following an app would.
class PropertyAnnouncements : public QObject {
    Q_OBJECT

public:
    PropertyAnnouncements(QDBusConnection bus, const QString& path, const QString& interface);

    // Whether the subscription is in place.
    bool isReady() const { return isReady_; }
    // Every value announced for `name`, oldest first.
    QVariantList valuesOf(const QString& name) const;
    // The names announced at least once.
    QStringList names() const;

private Q_SLOTS:
    void record(const QString& interface, const QVariantMap& changed,
                const QStringList& invalidated);

private:
    QString interface_;
    std::vector<std::pair<QString, QVariant>> announced_;
    bool isReady_ = false;
};

} // namespace tolvan::testing
