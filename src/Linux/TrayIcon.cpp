/*
 * Draws the tray icon in code and ties it to a menu of three actions. The badge label of the
 * alerts object is the only source of the recording state: each change of it redraws icon and
 * tooltip. Clicks and menu entries just forward to the callbacks given at construction.
 */
#include "Linux/TrayIcon.h"

#include "Linux/DesktopAlerts.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tolvan {

namespace {

// The brand's blush at rest and its rose while recording, behind a white microphone.
QIcon microphoneIcon(bool recording) {
    constexpr int edge = 64;
    QPixmap pixmap(edge, edge);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(recording ? QColor(0xC2, 0x60, 0x6C) : QColor(0xD9, 0xA6, 0xAC));
    painter.drawEllipse(QRectF(2, 2, edge - 4, edge - 4));

    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(25, 13, 14, 24), 7, 7);
    QPen stroke(Qt::white, 4, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(stroke);
    painter.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock: 200 to 340
    // degrees is the lower bow. Its circle has centre (32, 30) and radius 13, so it bottoms out at
    // y = 43, where the stem starts.
    painter.drawArc(QRectF(19, 17, 26, 26), 200 * 16, 140 * 16);
    painter.drawLine(QPointF(32, 43), QPointF(32, 50));
    painter.drawLine(QPointF(25, 51), QPointF(39, 51));
    return QIcon(pixmap);
}

} // namespace

TrayIcon::TrayIcon(DesktopAlerts& alerts, Actions actions, QObject* parent)
    : QObject(parent)
    , alerts_(alerts)
    , actions_(std::move(actions)) {
    menu_.addAction(tr("Show Tolvan"), this, [this] { actions_.showWindow(); });
    menu_.addAction(tr("Start or Stop Dictation"), this, [this] { actions_.toggleDictation(); });
    menu_.addSeparator();
    menu_.addAction(tr("Quit Tolvan"), this, [this] { actions_.quit(); });
    icon_.setContextMenu(&menu_);
    connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Trigger is the plain click; other reasons, such as the context menu, must not raise the
        // window.
        if (reason == QSystemTrayIcon::Trigger) {
            actions_.showWindow();
        }
    });
    connect(&alerts_, &DesktopAlerts::badgeLabelChanged, this, &TrayIcon::showState);
    // The signal reports only later changes, so the first icon is set here, before the tray shows
    // it.
    showState();
    icon_.show();
}

bool TrayIcon::isAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void TrayIcon::showState() {
    const bool recording = !alerts_.badgeLabel().isEmpty();
    icon_.setIcon(microphoneIcon(recording));
    icon_.setToolTip(recording ? tr("Tolvan %1 Recording").arg(alerts_.badgeLabel())
                               : QStringLiteral("Tolvan"));
}

} // namespace tolvan
