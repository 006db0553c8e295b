#pragma once

namespace tolvan {

// How this session hands the app its dictation shortcut, as the app chose it at start.
enum class ShortcutMechanism {
    // The app grabs the key itself (X11).
    keyGrab,
    // The desktop's GlobalShortcuts portal holds it for the app.
    shortcutPortal,
    // A keybinding the app writes into the desktop's own settings (GNOME 43–47).
    desktopKeybinding,
    // A line the user adds to the compositor's configuration (sway, Hyprland).
    compositorBinding,
    none,
};

// How the paste chord reaches other apps in this session.
enum class PasteMechanism {
    // Synthesized X11 key events.
    x11Keystrokes,
    // The compositor's virtual-keyboard protocol: nothing to approve.
    virtualKeyboard,
    // The desktop's RemoteDesktop portal: the user approves once in the desktop's dialog.
    remoteDesktopPortal,
    none,
};

} // namespace tolvan
