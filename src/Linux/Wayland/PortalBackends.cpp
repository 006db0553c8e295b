/*
 * Tells whether the portal backends installed on this machine cover an interface for a desktop, by
 * reading their description files instead of asking the bus. installedFor walks the backend
 * directory and hands each file's text to offers, which takes the two lists it needs out of that
 * text through listOf. Nothing is kept between calls, so each one reads the directory afresh.
 */
#include "Linux/Wayland/PortalBackends.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace tolvan::PortalBackends {

namespace {

// A key of the file's [portal] group, as the list it holds: "a;b;".
QStringList listOf(const QString& portalFile, QStringView key) {
    bool inPortalGroup = false;
    for (const QStringView line : QStringView(portalFile).split(u'\n')) {
        const QStringView trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            inPortalGroup = trimmed == u"[portal]";
            continue;
        }
        const qsizetype equals = trimmed.indexOf(u'=');
        // The first matching line wins; a later repeat of the key is not read.
        if (!inPortalGroup || equals < 0 || trimmed.left(equals).trimmed() != key) {
            continue;
        }
        QStringList values;
        // The empty part after the closing semicolon is skipped, so "a;b;" gives two values, not
        // three.
        for (const QStringView value : trimmed.mid(equals + 1).split(u';', Qt::SkipEmptyParts)) {
            values.append(value.trimmed().toString());
        }
        return values;
    }
    return {};
}

// Where the portal looks for its backends' files.
QString backendDirectory() {
    const QString overridden = qEnvironmentVariable("XDG_DESKTOP_PORTAL_DIR");
    return overridden.isEmpty() ? QStringLiteral("/usr/share/xdg-desktop-portal/portals")
                                : overridden;
}

} // namespace

bool offers(const QString& portalFile, const QStringList& desktops, const QString& interface) {
    if (!listOf(portalFile, u"Interfaces").contains(interface)) {
        return false;
    }
    const QStringList usedIn = listOf(portalFile, u"UseIn");
    return std::any_of(desktops.begin(), desktops.end(), [&usedIn](const QString& desktop) {
        // "GNOME" from the session matches "gnome" in the file; interface names above must match
        // exactly.
        return usedIn.contains(desktop, Qt::CaseInsensitive);
    });
}

bool installedFor(const QStringList& desktops, const QString& interface) {
    const QDir directory(backendDirectory());
    for (const QString& name : directory.entryList({QStringLiteral("*.portal")}, QDir::Files)) {
        QFile file(directory.filePath(name));
        // A file that cannot be opened counts as offering nothing.
        if (file.open(QIODevice::ReadOnly) &&
            offers(QString::fromUtf8(file.readAll()), desktops, interface)) {
            return true;
        }
    }
    return false;
}

} // namespace tolvan::PortalBackends
