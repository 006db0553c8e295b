#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <cstdint>

namespace tolvan {

// One shortcut as the GlobalShortcuts portal takes it: an id and its properties
// (description, preferred_trigger). On the bus: (sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

// Makes the type known to the bus; once per run, before the first call that carries one.
void registerPortalShortcutType();

// The portal's trigger text of a stored shortcut, such as "CTRL+ALT+d": modifiers as the
// portal names them, then the key's X keysym name. Empty for a key without one.
QString portalTrigger(uint32_t keyCode, uint32_t carbonModifiers);

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

} // namespace tolvan

Q_DECLARE_METATYPE(tolvan::PortalShortcut)
