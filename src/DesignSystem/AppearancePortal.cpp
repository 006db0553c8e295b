#include "DesignSystem/AppearancePortal.h"

#include "DesignSystem/Appearance.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>

namespace tolvan {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
const QString gnomeInterfaceNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString enableAnimationsKey = QStringLiteral("enable-animations");

// The first frame should already be in the right appearance, so the first read waits for its
// answer; a portal answers in milliseconds, and a stuck one must not hold the window up long.
constexpr int readTimeoutMs = 500;

// org.freedesktop.appearance color-scheme: 1 prefers dark, 2 prefers light, 0 has no preference.
constexpr uint prefersDark = 1;

using SettingsByNamespace = QMap<QString, QVariantMap>;

} // namespace

AppearancePortal::AppearancePortal(Appearance& appearance, const QDBusConnection& bus,
                                   QObject* parent)
    : QObject(parent)
    , appearance_(appearance)
    , bus_(bus) {
    // The slot's QDBusVariant must be known by name before connecting, or the connection is
    // refused until something else happens to register it.
    qRegisterMetaType<QDBusVariant>();
    // Subscribed before reading, so no change can fall between the two.
    bus_.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"),
                 this, SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    readAll();
}

void AppearancePortal::readAll() {
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                       QStringLiteral("ReadAll"));
    call << QStringList{appearanceNamespace, gnomeInterfaceNamespace};
    const QDBusMessage reply = bus_.call(call, QDBus::Block, readTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
        return;
    }
    const auto settings = qdbus_cast<SettingsByNamespace>(reply.arguments().constFirst());
    for (auto space = settings.cbegin(); space != settings.cend(); ++space) {
        for (auto setting = space->cbegin(); setting != space->cend(); ++setting) {
            apply(space.key(), setting.key(), setting.value());
        }
    }
}

void AppearancePortal::onSettingChanged(const QString& settingsNamespace, const QString& key,
                                        const QDBusVariant& value) {
    apply(settingsNamespace, key, value.variant());
}

void AppearancePortal::apply(const QString& settingsNamespace, const QString& key,
                             const QVariant& value) {
    if (settingsNamespace == appearanceNamespace && key == colorSchemeKey) {
        // No preference, or a value this version does not know, reads as light.
        appearance_.setDark(value.toUInt() == prefersDark);
    } else if (settingsNamespace == gnomeInterfaceNamespace && key == enableAnimationsKey) {
        appearance_.setReduceMotion(!value.toBool());
    }
}

} // namespace tolvan
