#pragma once

#include <QString>
#include <QStringList>

// The desktop portal's backends as the portal finds them: one file per backend, naming the
// desktops it is for (UseIn) and the interfaces it implements. Before version 1.18 the portal
// falls back to a backend made for another desktop when this desktop's own lacks an interface,
// and such a backend then fails: KDE's GlobalShortcuts on GNOME needs KDE's shortcut daemon.
namespace tolvan::PortalBackends {

// The backend interface behind the portal's GlobalShortcuts.
inline const QString globalShortcuts =
    QStringLiteral("org.freedesktop.impl.portal.GlobalShortcuts");

// Whether the text of one backend's file says it is for one of the desktops (the names of
// XDG_CURRENT_DESKTOP) and implements the interface.
bool offers(const QString& portalFile, const QStringList& desktops, const QString& interface);

// Whether an installed backend for one of the desktops implements the interface.
bool installedFor(const QStringList& desktops, const QString& interface);

} // namespace tolvan::PortalBackends
