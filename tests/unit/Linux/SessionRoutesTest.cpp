#include "Linux/SessionRoutes.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tolvan {

namespace {

using enum ClipboardRoute;
// Both have a "none"; the tables name that one in full.
constexpr PasteRoute xtest = PasteRoute::xtest;
constexpr PasteRoute virtualKeyboard = PasteRoute::virtualKeyboard;
constexpr PasteRoute remoteDesktopPortal = PasteRoute::remoteDesktopPortal;
constexpr ShortcutRoute x11Grab = ShortcutRoute::x11Grab;
constexpr ShortcutRoute globalShortcutsPortal = ShortcutRoute::globalShortcutsPortal;
constexpr ShortcutRoute gnomeCustomKeybinding = ShortcutRoute::gnomeCustomKeybinding;
constexpr ShortcutRoute compositorBinding = ShortcutRoute::compositorBinding;

constexpr DisplayServer x11 = DisplayServer::x11;
constexpr DisplayServer wayland = DisplayServer::wayland;
constexpr DisplayServer noServer = DisplayServer::none;
constexpr DesktopFamily wlroots = DesktopFamily::wlroots;
constexpr DesktopFamily kde = DesktopFamily::kde;
constexpr DesktopFamily gnome = DesktopFamily::gnome;
constexpr DesktopFamily other = DesktopFamily::other;

struct RoutesCase {
    const char* name;
    SessionFacts facts;
    SessionRoutes expected;
};

void PrintTo(const RoutesCase& c, std::ostream* out) {
    *out << c.name;
}

// What the compositor offers of our own protocols.
enum class Offers { nothing, wlrootsProtocols, dataControlOnly };

SessionFacts facts(const char* platform, bool wayland, bool x11, const char* desktop,
                   Offers offers = Offers::nothing, bool remoteDesktop = false,
                   bool globalShortcuts = false, bool wlrootsAnnounced = false) {
    SessionFacts f;
    f.qtPlatform = QString::fromLatin1(platform);
    f.waylandDisplayConnects = wayland;
    f.x11DisplayOpens = x11;
    f.currentDesktop = QString::fromLatin1(desktop);
    f.remoteDesktopPortal = remoteDesktop;
    f.globalShortcutsPortal = globalShortcuts;
    f.wlrootsCompositorAnnounced = wlrootsAnnounced;
    f.dataControlOffered = offers != Offers::nothing;
    f.virtualKeyboardOffered = offers == Offers::wlrootsProtocols;
    return f;
}

constexpr Offers none = Offers::nothing;
constexpr Offers wlr = Offers::wlrootsProtocols;
// KWin offers data-control (and a virtual keyboard for input methods, which we leave alone).
constexpr Offers kwin = Offers::wlrootsProtocols;
constexpr Offers dataControlOnly = Offers::dataControlOnly;

const RoutesCase routesCases[] = {
    // X11: XTEST, key grabs, Qt's clipboard, whatever the desktop.
    {"x11Plain", facts("xcb", false, true, ""), {x11, other, qt, xtest, x11Grab}},
    {"x11Kde", facts("xcb", false, true, "KDE", none, true, true), {x11, kde, qt, xtest, x11Grab}},
    {"x11Gnome", facts("xcb", false, true, "GNOME"), {x11, gnome, qt, xtest, x11Grab}},
    // A Wayland session with XWayland: the window on XWayland is still a Wayland session.
    {"xcbOnXWaylandIsWayland",
     facts("xcb", true, true, "KDE", kwin, true, true),
     {wayland, kde, dataControl, remoteDesktopPortal, globalShortcutsPortal}},
    {"qtOnWaylandWithoutSocketCheck",
     facts("wayland", false, false, "KDE", kwin, true, true),
     {wayland, kde, dataControl, remoteDesktopPortal, globalShortcutsPortal}},
    // KDE without the shortcuts portal, or without any portal: pasting still takes the portal
    // route, which then says what is missing.
    {"kdeWithoutShortcutsPortal",
     facts("wayland", true, true, "KDE", kwin, true, false),
     {wayland, kde, dataControl, remoteDesktopPortal, ShortcutRoute::none}},
    {"kdeWithoutPortal",
     facts("wayland", true, true, "KDE", kwin),
     {wayland, kde, dataControl, remoteDesktopPortal, ShortcutRoute::none}},
    // GNOME 43–47: keybinding; 48 on: the portal. The clipboard goes through XWayland.
    {"gnome43",
     facts("wayland", true, true, "GNOME", none, true, false),
     {wayland, gnome, xwaylandKeeper, remoteDesktopPortal, gnomeCustomKeybinding}},
    {"ubuntuGnome48",
     facts("wayland", true, true, "ubuntu:GNOME", none, true, true),
     {wayland, gnome, xwaylandKeeper, remoteDesktopPortal, globalShortcutsPortal}},
    {"gnomeWithoutXWayland",
     facts("wayland", true, false, "GNOME", none, true, false),
     {wayland, gnome, qt, remoteDesktopPortal, gnomeCustomKeybinding}},
    // wlroots: our own protocol clients; Hyprland's portal carries the shortcut.
    {"sway",
     facts("wayland", true, false, "sway", wlr),
     {wayland, wlroots, dataControl, virtualKeyboard, compositorBinding}},
    {"hyprland",
     facts("wayland", true, false, "Hyprland", wlr, false, true),
     {wayland, wlroots, dataControl, virtualKeyboard, globalShortcutsPortal}},
    {"swayWithoutDesktopName",
     facts("wayland", true, false, "", wlr, false, false, true),
     {wayland, wlroots, dataControl, virtualKeyboard, compositorBinding}},
    {"wlrootsWithoutVirtualKeyboard",
     facts("wayland", true, false, "sway", dataControlOnly),
     {wayland, wlroots, dataControl, PasteRoute::none, compositorBinding}},
    // Another compositor: what it and its portal offer, nothing else.
    {"otherWithOurProtocols",
     facts("wayland", true, false, "labwc-like", wlr),
     {wayland, other, dataControl, virtualKeyboard, ShortcutRoute::none}},
    {"otherWithPortal",
     facts("wayland", true, true, "Weston", none, true, true),
     {wayland, other, xwaylandKeeper, remoteDesktopPortal, globalShortcutsPortal}},
    {"otherWithoutAnything",
     facts("wayland", true, false, "Weston"),
     {wayland, other, qt, PasteRoute::none, ShortcutRoute::none}},
    // No display at all (a test run, a console).
    {"noDisplay",
     facts("offscreen", false, false, ""),
     {noServer, other, qt, PasteRoute::none, ShortcutRoute::none}},
};

class SessionRoutesTest : public testing::TestWithParam<RoutesCase> {};

TEST_P(SessionRoutesTest, ChoosesTheRoutesFromTheFacts) {
    const SessionRoutes routes = chooseSessionRoutes(GetParam().facts);
    const SessionRoutes& expected = GetParam().expected;
    EXPECT_EQ(routes.server, expected.server);
    EXPECT_EQ(routes.desktop, expected.desktop);
    EXPECT_EQ(routes.clipboard, expected.clipboard);
    EXPECT_EQ(routes.paste, expected.paste);
    EXPECT_EQ(routes.shortcut, expected.shortcut);
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionRoutesTest, testing::ValuesIn(routesCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

} // namespace tolvan
