#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>

namespace tolvan {

class DesktopAlerts;

// The app's icon in the desktop's tray: it shows when a take records, brings the window back and
// quits the app, which otherwise keeps running with its window closed.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> showWindow;
        std::function<void()> toggleDictation;
        std::function<void()> quit;
    };

    TrayIcon(DesktopAlerts& alerts, Actions actions, QObject* parent = nullptr);

    // True when some tray host shows the icon now.
    static bool isAvailable();

private:
    void showState();

    DesktopAlerts& alerts_;
    Actions actions_;
    QMenu menu_;
    QSystemTrayIcon icon_;
};

} // namespace tolvan
