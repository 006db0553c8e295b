// Which portal backend files count for the running desktop: only those made for it that
// implement the interface.
#include "Linux/Wayland/PortalBackends.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tolvan {
namespace {

// The interface list ends with a semicolon, as in the other samples, so the parser must cope with
// the empty last element.
const QString kKde =
    QStringLiteral("[portal]\n"
                   "DBusName=org.freedesktop.impl.portal.desktop.kde\n"
                   "Interfaces=org.freedesktop.impl.portal.FileChooser;org.freedesktop.impl.portal."
                   "RemoteDesktop;org.freedesktop.impl.portal.GlobalShortcuts;\n"
                   "UseIn=KDE\n");
// GNOME 43's: no GlobalShortcuts.
const QString kGnome43 =
    QStringLiteral("[portal]\n"
                   "DBusName=org.freedesktop.impl.portal.desktop.gnome\n"
                   "Interfaces=org.freedesktop.impl.portal.Screenshot;org.freedesktop.impl.portal."
                   "RemoteDesktop;\n"
                   "UseIn=gnome\n");
// Has the interface that the older GNOME sample lacks. UseIn is lower case while the cases ask for
// "GNOME", so desktop names must match regardless of case.
const QString kGnome48 = QStringLiteral(
    "[portal]\n"
    "DBusName=org.freedesktop.impl.portal.desktop.gnome\n"
    "Interfaces=org.freedesktop.impl.portal.RemoteDesktop;org.freedesktop.impl.portal."
    "GlobalShortcuts;\n"
    "UseIn=gnome\n");
// The keys of another group do not count.
const QString kOtherGroup =
    QStringLiteral("[portal]\n"
                   "DBusName=org.example.portal\n"
                   "Interfaces=org.freedesktop.impl.portal.FileChooser;\n"
                   "UseIn=GNOME\n"
                   "[extra]\n"
                   "Interfaces=org.freedesktop.impl.portal.GlobalShortcuts;\n");

// One backend file and the desktops it is tested against, written as a colon-separated list. The
// name also becomes part of the test's name, so it must be unique and made of letters and digits.
struct BackendCase {
    const char* name;
    QString file;
    QString desktops;
    bool offers;
};

// Keeps failure output to the case name instead of a dump of the struct.
void PrintTo(const BackendCase& c, std::ostream* out) {
    *out << c.name;
}

class PortalBackendsTest : public testing::TestWithParam<BackendCase> {};

TEST_P(PortalBackendsTest, CountsOnlyABackendForThisDesktopThatImplementsTheInterface) {
    const BackendCase& c = GetParam();
    // "ubuntu:GNOME" becomes two names, and one match is enough. The empty string of noDesktop
    // splits into a single empty name, which must match no backend.
    EXPECT_EQ(
        PortalBackends::offers(c.file, c.desktops.split(u':'), PortalBackends::globalShortcuts),
        c.offers);
}

// kdeOnGnome has the interface but the wrong desktop, gnome43OnGnome the right desktop but no
// interface: both conditions must hold.
INSTANTIATE_TEST_SUITE_P(
    Backends, PortalBackendsTest,
    testing::Values(BackendCase{"kdeOnKde", kKde, QStringLiteral("KDE"), true},
                    BackendCase{"kdeOnGnome", kKde, QStringLiteral("GNOME"), false},
                    BackendCase{"gnome43OnGnome", kGnome43, QStringLiteral("GNOME"), false},
                    BackendCase{"gnome48OnGnome", kGnome48, QStringLiteral("GNOME"), true},
                    BackendCase{"gnome48OnUbuntu", kGnome48, QStringLiteral("ubuntu:GNOME"), true},
                    BackendCase{"gnome48OnSway", kGnome48, QStringLiteral("sway"), false},
                    BackendCase{"otherGroup", kOtherGroup, QStringLiteral("GNOME"), false},
                    BackendCase{"noDesktop", kKde, QString(), false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tolvan
