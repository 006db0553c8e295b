/*
 * Collects the facts from which the session's routes are chosen, by trying things out as well as
 * reading the environment: it connects to the Wayland socket, opens the X display and asks the
 * desktop portal for its interfaces. The portal is asked last, because the earlier answers tell
 * whether this is a Wayland session. The calls block, so a silent portal can hold up the caller.
 */
#include "Linux/SessionProbe.h"

#include "Linux/Wayland/PortalBackends.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <X11/Xlib.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

Q_LOGGING_CATEGORY(lcSession, "tolvan.session")

namespace tolvan {

namespace {

// A portal that is not running yet is started by the bus on this call; its first answer can
// take a moment.
constexpr int portalAnswerTimeoutMs = 5000;

bool waylandDisplayConnects() {
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty()) {
        return false;
    }
    // A relative name is looked up in the runtime directory: "wayland-0" with XDG_RUNTIME_DIR
    // "/run/user/1000" gives "/run/user/1000/wayland-0". An absolute name is used as it is.
    const QString path =
        QDir::isAbsolutePath(name) ? name : qEnvironmentVariable("XDG_RUNTIME_DIR") + u'/' + name;
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address{};
    // Equality is refused too, which leaves room for the terminating zero: where sun_path has 108
    // bytes, a path of 107 fits and one of 108 does not. The copy below adds no terminator; the
    // zeroed address supplies it.
    if (static_cast<size_t>(encoded.size()) >= sizeof(address.sun_path)) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, encoded.constData(), encoded.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // Connecting proves that something listens; a socket file left behind by a dead compositor
    // would still exist but refuse.
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

bool x11DisplayOpens() {
    // A null name makes Xlib read DISPLAY.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    XCloseDisplay(display);
    return true;
}

bool portalOffers(const QDBusConnection& bus, const QString& interface) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    // Portal interfaces carry a version property, so a successful read shows that the interface is
    // there. The number itself is not looked at.
    get << interface << QStringLiteral("version");
    const QDBusMessage reply = bus.call(get, QDBus::Block, portalAnswerTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCInfo(lcSession) << "The desktop portal offers no" << interface << reply.errorMessage();
        return false;
    }
    return true;
}

} // namespace

SessionFacts probeSession(const QDBusConnection& bus, bool dataControlOffered,
                          bool virtualKeyboardOffered) {
    SessionFacts facts;
    facts.dataControlOffered = dataControlOffered;
    facts.virtualKeyboardOffered = virtualKeyboardOffered;
    facts.qtPlatform = QGuiApplication::platformName();
    facts.waylandDisplayConnects = waylandDisplayConnects();
    facts.x11DisplayOpens = x11DisplayOpens();
    facts.currentDesktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    facts.wlrootsCompositorAnnounced = !qEnvironmentVariableIsEmpty("SWAYSOCK") ||
                                       !qEnvironmentVariableIsEmpty("HYPRLAND_INSTANCE_SIGNATURE");
    // The same condition by which chooseSessionRoutes picks Wayland. In other sessions both portal
    // facts stay false and the bus is not asked. Each of the two questions may wait 5000 ms, so
    // they can take ten seconds together.
    if (facts.qtPlatform == QLatin1String("wayland") || facts.waylandDisplayConnects) {
        facts.remoteDesktopPortal =
            portalOffers(bus, QStringLiteral("org.freedesktop.portal.RemoteDesktop"));
        // Only through a backend for this desktop: one for another fails once asked.
        facts.globalShortcutsPortal =
            portalOffers(bus, QStringLiteral("org.freedesktop.portal.GlobalShortcuts")) &&
            PortalBackends::installedFor(facts.currentDesktop.split(u':', Qt::SkipEmptyParts),
                                         PortalBackends::globalShortcuts);
    }
    qCInfo(lcSession) << "platform" << facts.qtPlatform << "wayland" << facts.waylandDisplayConnects
                      << "x11" << facts.x11DisplayOpens << "desktop" << facts.currentDesktop
                      << "remote desktop portal" << facts.remoteDesktopPortal
                      << "global shortcuts portal" << facts.globalShortcutsPortal << "data-control"
                      << facts.dataControlOffered << "virtual keyboard"
                      << facts.virtualKeyboardOffered;
    return facts;
}

} // namespace tolvan
