/*
 * Logs property changes signalled over D-Bus: record() appends name and value pairs to announced_
 * in the order they arrive, and valuesOf() and names() search that log. Signals reach record()
 * through Qt's event loop, so a test must let events run before it looks.
 */
#include "PropertyAnnouncements.h"

namespace tolvan::testing {

PropertyAnnouncements::PropertyAnnouncements(QDBusConnection bus, const QString& path,
                                             const QString& interface)
    : interface_(interface) {
    // From any sender: the object's owner may start after the subscription.
    isReady_ = bus.connect(QString(), path, QStringLiteral("org.freedesktop.DBus.Properties"),
                           QStringLiteral("PropertiesChanged"), this,
                           SLOT(record(QString, QVariantMap, QStringList)));
}

QVariantList PropertyAnnouncements::valuesOf(const QString& name) const {
    QVariantList values;
    for (const auto& [announcedName, value] : announced_) {
        if (announcedName == name) {
            values.append(value);
        }
    }
    return values;
}

QStringList PropertyAnnouncements::names() const {
    QStringList names;
    for (const auto& announced : announced_) {
        // Keeps the order of first announcement: a log of A, B, A gives A, B.
        if (!names.contains(announced.first)) {
            names.append(announced.first);
        }
    }
    return names;
}

void PropertyAnnouncements::record(const QString& interface, const QVariantMap& changed,
                                   const QStringList& /*invalidated*/) {
    // An object sends the same signal for all its interfaces; only this argument tells which one
    // changed.
    if (interface != interface_) {
        return;
    }
    // The map iterates by key, so properties from one signal are logged in name order, each with
    // its new value.
    for (auto property = changed.cbegin(); property != changed.cend(); ++property) {
        announced_.emplace_back(property.key(), property.value());
    }
}

} // namespace tolvan::testing
