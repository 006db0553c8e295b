#include "Linux/SessionRoutes.h"

#include <QStringList>

namespace tolvan {

namespace {

DisplayServer displayServer(const SessionFacts& facts) {
    // A Wayland socket that connects wins over DISPLAY, which then only means XWayland: XTEST
    // and key grabs through it never reach native Wayland windows.
    if (facts.qtPlatform == QLatin1String("wayland") || facts.waylandDisplayConnects) {
        return DisplayServer::wayland;
    }
    if (facts.x11DisplayOpens) {
        return DisplayServer::x11;
    }
    return DisplayServer::none;
}

DesktopFamily desktopFamily(const SessionFacts& facts) {
    const QStringList names = facts.currentDesktop.split(u':', Qt::SkipEmptyParts);
    for (const QString& name : names) {
        if (name.compare(u"KDE", Qt::CaseInsensitive) == 0) {
            return DesktopFamily::kde;
        }
        // Also Ubuntu's "ubuntu:GNOME" and "GNOME-Classic".
        if (name.startsWith(u"GNOME", Qt::CaseInsensitive)) {
            return DesktopFamily::gnome;
        }
        for (const char16_t* wlroots : {u"sway", u"Hyprland", u"wlroots", u"river", u"labwc"}) {
            if (name.compare(QStringView(wlroots), Qt::CaseInsensitive) == 0) {
                return DesktopFamily::wlroots;
            }
        }
    }
    return facts.wlrootsCompositorAnnounced ? DesktopFamily::wlroots : DesktopFamily::other;
}

ClipboardRoute waylandClipboard(const SessionFacts& facts) {
    // wlroots compositors and KWin offer data-control; mutter does not.
    if (facts.dataControlOffered) {
        return ClipboardRoute::dataControl;
    }
    return facts.x11DisplayOpens ? ClipboardRoute::xwaylandKeeper : ClipboardRoute::qt;
}

PasteRoute waylandPaste(const SessionFacts& facts, DesktopFamily desktop) {
    switch (desktop) {
    // The portal is the route even when it is missing: the take then says what to install.
    // KWin's virtual keyboard is for input methods, not for other apps.
    case DesktopFamily::kde:
    case DesktopFamily::gnome:
        return PasteRoute::remoteDesktopPortal;
    case DesktopFamily::wlroots:
    case DesktopFamily::other:
        break;
    }
    if (facts.virtualKeyboardOffered) {
        return PasteRoute::virtualKeyboard;
    }
    return facts.remoteDesktopPortal ? PasteRoute::remoteDesktopPortal : PasteRoute::none;
}

ShortcutRoute waylandShortcut(const SessionFacts& facts, DesktopFamily desktop) {
    // KDE ≥ 5.27, GNOME ≥ 48 and Hyprland implement it.
    if (facts.globalShortcutsPortal) {
        return ShortcutRoute::globalShortcutsPortal;
    }
    switch (desktop) {
    case DesktopFamily::gnome:
        return ShortcutRoute::gnomeCustomKeybinding;
    case DesktopFamily::wlroots:
        return ShortcutRoute::compositorBinding;
    case DesktopFamily::kde:
    case DesktopFamily::other:
        break;
    }
    return ShortcutRoute::none;
}

} // namespace

SessionRoutes chooseSessionRoutes(const SessionFacts& facts) {
    SessionRoutes routes;
    routes.server = displayServer(facts);
    routes.desktop = desktopFamily(facts);
    switch (routes.server) {
    case DisplayServer::x11:
        routes.clipboard = ClipboardRoute::qt;
        routes.paste = PasteRoute::xtest;
        routes.shortcut = ShortcutRoute::x11Grab;
        break;
    case DisplayServer::wayland:
        routes.clipboard = waylandClipboard(facts);
        routes.paste = waylandPaste(facts, routes.desktop);
        routes.shortcut = waylandShortcut(facts, routes.desktop);
        break;
    case DisplayServer::none:
        break;
    }
    return routes;
}

} // namespace tolvan
