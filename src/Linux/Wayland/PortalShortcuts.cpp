/*
 * Turns a stored shortcut into the forms the portal takes: portalTrigger writes the key
 * combination as text, and the two stream operators carry a PortalShortcut over D-Bus. Qt uses
 * those operators only after registerPortalShortcutType has run.
 */
#include "Linux/Wayland/PortalShortcuts.h"

#include "Linux/X11KeyMapping.h"
#include "Services/DictationShortcut.h"

#include <QDBusMetaType>
#include <QStringList>

#include <X11/Xlib.h>

namespace tolvan {

void registerPortalShortcutType() {
    qDBusRegisterMetaType<PortalShortcut>();
    // The list needs a registration of its own, because the shortcuts travel as an array.
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

QString portalTrigger(uint32_t keyCode, uint32_t carbonModifiers) {
    const char* keyName = XKeysymToString(X11KeyMapping::keysym(keyCode));
    if (keyName == nullptr) {
        return {};
    }
    QStringList parts;
    const struct {
        uint32_t carbon;
        const char* name;
    } modifiers[] = {
        {DictationShortcut::controlModifier, "CTRL"},
        {DictationShortcut::optionModifier, "ALT"},
        {DictationShortcut::shiftModifier, "SHIFT"},
        {DictationShortcut::commandModifier, "LOGO"},
    };
    // The table's order sets the order in the text, whatever the bits: shift and control with d
    // give "CTRL+SHIFT+d".
    for (const auto& modifier : modifiers) {
        if ((carbonModifiers & modifier.carbon) != 0) {
            parts.append(QString::fromLatin1(modifier.name));
        }
    }
    parts.append(QString::fromLatin1(keyName));
    return parts.join(u'+');
}

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    // Must read the fields in the order operator<< writes them, id first.
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace tolvan
