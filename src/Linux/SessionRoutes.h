#pragma once

#include <QString>

namespace tolvan {

// What the app finds about its session once at start, before it picks its routes.
struct SessionFacts {
    // QGuiApplication::platformName(): "wayland", "xcb", "offscreen", ...
    QString qtPlatform;
    // WAYLAND_DISPLAY names a socket that accepts a connection.
    bool waylandDisplayConnects = false;
    // DISPLAY names an X server that opens: the session's own, or XWayland.
    bool x11DisplayOpens = false;
    // XDG_CURRENT_DESKTOP, colon-separated names.
    QString currentDesktop;
    // A wlroots compositor announces itself (SWAYSOCK, HYPRLAND_INSTANCE_SIGNATURE).
    bool wlrootsCompositorAnnounced = false;
    // The compositor offers the wlr data-control and the virtual-keyboard protocols.
    bool dataControlOffered = false;
    bool virtualKeyboardOffered = false;
    // The desktop portal offers these interfaces on the session bus; GlobalShortcuts through a
    // backend made for this desktop.
    bool remoteDesktopPortal = false;
    bool globalShortcutsPortal = false;
};

enum class DisplayServer { x11, wayland, none };
enum class DesktopFamily { wlroots, kde, gnome, other };

// How a take's text reaches the clipboard from the background.
enum class ClipboardRoute {
    // Qt's own clipboard: X11, where this process serves the text.
    qt,
    // The compositor's data-control protocol (wlroots, KWin).
    dataControl,
    // A keeper process connected through XWayland (mutter offers no data-control).
    xwaylandKeeper,
};

// How Ctrl+V reaches the focused application.
enum class PasteRoute { xtest, virtualKeyboard, remoteDesktopPortal, none };

// How the dictation shortcut reaches the app while another has the focus.
enum class ShortcutRoute {
    x11Grab,
    globalShortcutsPortal,
    // A GNOME custom keybinding running `tolvan toggle` (GNOME 43–47).
    gnomeCustomKeybinding,
    // A line in the compositor's own configuration running `tolvan toggle` (sway, Hyprland).
    compositorBinding,
    none,
};

struct SessionRoutes {
    DisplayServer server = DisplayServer::none;
    DesktopFamily desktop = DesktopFamily::other;
    ClipboardRoute clipboard = ClipboardRoute::qt;
    PasteRoute paste = PasteRoute::none;
    ShortcutRoute shortcut = ShortcutRoute::none;

    friend bool operator==(const SessionRoutes&, const SessionRoutes&) = default;
};

// The one place that decides, from the facts alone, which routes the app takes.
SessionRoutes chooseSessionRoutes(const SessionFacts& facts);

} // namespace tolvan
