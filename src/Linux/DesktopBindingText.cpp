#include "Linux/DesktopBindingText.h"

#include "Linux/X11KeyMapping.h"

#include <QStringList>

#include <X11/Xlib.h>

namespace tolvan::DesktopBindingText {

namespace {

// The key's X keysym name: both desktops name keys as X does ("d", "space", "F5").
QString keyName(uint32_t keyCode) {
    const char* name = XKeysymToString(X11KeyMapping::keysym(keyCode));
    return name == nullptr ? QString() : QString::fromLatin1(name);
}

struct ModifierNames {
    uint32_t carbon;
    const char* sway;
    const char* gnome;
};

// In the order the labels show them.
constexpr ModifierNames modifierNames[] = {
    {DictationShortcut::controlModifier, "Ctrl", "<Control>"},
    {DictationShortcut::optionModifier, "Alt", "<Alt>"},
    {DictationShortcut::shiftModifier, "Shift", "<Shift>"},
    {DictationShortcut::commandModifier, "Mod4", "<Super>"},
};

// The shortcut's modifiers in one desktop's names, then its key's; nothing for a key without a
// name.
QStringList namedParts(const DictationShortcut& shortcut, const char* ModifierNames::*desktopName) {
    const QString key = keyName(shortcut.keyCode);
    if (key.isEmpty()) {
        return {};
    }
    QStringList parts;
    for (const ModifierNames& modifier : modifierNames) {
        if ((shortcut.carbonModifiers & modifier.carbon) != 0) {
            parts.append(QString::fromLatin1(modifier.*desktopName));
        }
    }
    parts.append(key);
    return parts;
}

} // namespace

QString toggleCommand(const QString& programPath) {
    // Single quotes keep every character but the quote itself, which closes, escapes and reopens.
    QString quoted = programPath;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return QStringLiteral("'%1' toggle").arg(quoted);
}

QString swayLine(const DictationShortcut& shortcut, const QString& programPath) {
    const QStringList parts = namedParts(shortcut, &ModifierNames::sway);
    if (parts.isEmpty()) {
        return {};
    }
    return QStringLiteral("bindsym %1 exec %2").arg(parts.join(u'+'), toggleCommand(programPath));
}

QString gnomeAccelerator(const DictationShortcut& shortcut) {
    return namedParts(shortcut, &ModifierNames::gnome).join(QString());
}

} // namespace tolvan::DesktopBindingText
