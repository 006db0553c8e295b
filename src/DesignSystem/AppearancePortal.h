#pragma once

#include <QDBusConnection>
#include <QObject>

class QDBusVariant;

namespace tolvan {

class Appearance;

// Keeps an Appearance in step with the desktop's settings portal (org.freedesktop.portal.Settings):
// the colour scheme of org.freedesktop.appearance, and GNOME's animation switch for reduce motion.
class AppearancePortal : public QObject {
    Q_OBJECT

public:
    // Reads the settings once, then follows their changes. Without a portal on `bus` the
    // appearance keeps what it has (light, with motion, for a new one).
    AppearancePortal(Appearance& appearance, const QDBusConnection& bus, QObject* parent = nullptr);

private slots:
    void onSettingChanged(const QString& settingsNamespace, const QString& key,
                          const QDBusVariant& value);

private:
    void readAll();
    void apply(const QString& settingsNamespace, const QString& key, const QVariant& value);

    Appearance& appearance_;
    QDBusConnection bus_;
};

} // namespace tolvan
