#pragma once

#include "DesktopPortals.h"
#include "KWinCompositor.h"
#include "NotificationServer.h"
#include "PrivateSessionBus.h"
#include "TolvanFiles.h"
#include "VirtualMicrophone.h"

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace tolvan::testing {

// One person's KDE Plasma desktop on Wayland, made for one test: a headless KWin, a session bus
// with only what the test starts on it (a notification server, the desktop's portals when it has
// them), a microphone that plays what the test says and a home directory of its own. The built
// tolvan runs in it as a native Wayland client.
class WaylandDesktopSession {
public:
    struct Options {
        // The desktop's portal backend and xdg-desktop-portal before Tolvan starts.
        bool hasPortals = true;
    };

    explicit WaylandDesktopSession(Options options);
    ~WaylandDesktopSession();
    WaylandDesktopSession(const WaylandDesktopSession&) = delete;
    WaylandDesktopSession& operator=(const WaylandDesktopSession&) = delete;

    bool isReady() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    QDBusConnection bus() const { return connection_; }

    // A native Wayland window with a text field that has the keyboard focus.
    bool openTextField();
    QString textFieldText() const;
    // What the field's program said: "ready", then "focus out" and "focus in" as it changes.
    QString textFieldEvents();
    // What a Wayland client pasting now would get; empty when nobody offers any.
    QString clipboardText() const;

    // Starts it and waits until its object answers on the bus and its window shows.
    bool startTolvan();
    QString tolvanLog() const;
    // A property of its app.tolvan.Tolvan object; invalid when it does not answer.
    QVariant property(const QString& name) const;
    bool toggleDictationOverBus();

    bool speak(const QString& soundFile);
    QString recordSentence(const QString& name, const QString& sentence) const;

    std::vector<HistoryEntry> history() const;
    std::optional<QString> latestTranscriptText() const;
    // What the compositor and the portals printed, for failure messages.
    QString desktopLog() const;

private:
    QProcessEnvironment clientEnvironment() const;
    QString homePath(const QString& relative) const;
    bool hasWindow(const QString& title) const;

    QTemporaryDir home_;
    VirtualMicrophone microphone_;
    PrivateSessionBus bus_{PrivateSessionBus::Options{.startsInstalledServices = false}};
    QDBusConnection connection_;
    std::unique_ptr<NotificationServer> notifications_;
    std::unique_ptr<WaylandCompositor> compositor_;
    std::unique_ptr<DesktopPortals> portals_;
    QProcess textField_;
    QByteArray fieldOutput_;
    QProcess tolvan_;
    QString error_;
};

} // namespace tolvan::testing
