#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace tolvan {

// The global dictation shortcut: a key of the key table by its code, a modifier mask (Super 256,
// Shift 512, Alt 2048, Control 4096) and the label shown to the user, as Qt writes the key
// sequence ("Ctrl+Alt+Space"). The preferences keep it as a portable key sequence.
struct DictationShortcut {
    Q_GADGET
    Q_PROPERTY(quint32 keyCode MEMBER keyCode)
    Q_PROPERTY(quint32 carbonModifiers MEMBER carbonModifiers)
    Q_PROPERTY(QString label MEMBER label)

public:
    static constexpr uint32_t commandModifier = 256;
    static constexpr uint32_t shiftModifier = 512;
    static constexpr uint32_t optionModifier = 2048;
    static constexpr uint32_t controlModifier = 4096;

    uint32_t keyCode = 0;
    uint32_t carbonModifiers = 0;
    QString label;

    // Control-Alt-Space. Alt+Space opens the window menu on GNOME, Xfce and Cinnamon and KRunner
    // on Plasma, so a first start there could not take it. No stock binding of Debian 12 uses
    // Control-Alt-Space; checked: org.gnome.desktop.wm.keybindings.gschema.xml,
    // org.gnome.mutter.gschema.xml, org.gnome.mutter.wayland.gschema.xml,
    // org.gnome.shell.gschema.xml, org.gnome.settings-daemon.plugins.media-keys.gschema.xml,
    // kglobalaccel/org.kde.krunner.desktop (plasma-workspace), KWin 5.27's built-in defaults,
    // xfce4-keyboard-shortcuts.xml (libxfce4ui-common, xfwm4's keys included),
    // org.cinnamon.desktop.keybindings{,.wm,.media-keys}.gschema.xml,
    // org.cinnamon.muffin*.gschema.xml and
    // org.cinnamon.settings-daemon.plugins.media-keys.gschema.xml. Control+Space alone is left to
    // input methods.
    static DictationShortcut defaultShortcut();

    // The shortcut of a key code and modifier mask; nothing for a code outside the key table, no
    // modifier or a bit that names none.
    static std::optional<DictationShortcut> fromKeyCode(uint32_t keyCode, uint32_t modifiers);

    // The shortcut of a key pressed in our own window with its modifiers (Meta is Super).
    // Nothing when none of Control, Alt, Shift and Meta is held, and nothing for a key the hot
    // key cannot use: one outside the key table, a keypad key or a modifier alone.
    static std::optional<DictationShortcut> fromKeyEvent(int key, Qt::KeyboardModifiers modifiers);

    // The shortcut of a stored key sequence such as "Ctrl+Alt+Space"; nothing for text that is
    // not one combination the hot key can use.
    static std::optional<DictationShortcut> fromPortableText(const QString& text);
    // The key sequence to store; empty for a code outside the key table.
    QString portableText() const;

    friend bool operator==(const DictationShortcut&, const DictationShortcut&) = default;
};

} // namespace tolvan
