#pragma once

#include "Linux/CanberraAlertSound.h"
#include "Services/PlatformAlerts.h"

#include <QObject>
#include <QString>

namespace tolvan {

// The alert sound and the badge for this desktop. The badge has no icon of its own to sit on: the
// tray icon and the window title show it.
class DesktopAlerts : public QObject, public PlatformAlerts {
    Q_OBJECT
    Q_PROPERTY(QString badgeLabel READ badgeLabel NOTIFY badgeLabelChanged)

public:
    using QObject::QObject;

    void playAlertSound() override { sound_.play(); }
    void setBadgeLabel(const QString& label) override;
    QString badgeLabel() const { return badgeLabel_; }

signals:
    void badgeLabelChanged();

private:
    CanberraAlertSound sound_;
    QString badgeLabel_;
};

} // namespace tolvan
