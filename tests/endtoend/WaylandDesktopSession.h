#pragma once

#include "BusService.h"
#include "DesktopPortals.h"
#include "MutterKeyboard.h"
#include "NotificationServer.h"
#include "PrivateSessionBus.h"
#include "ScreenReader.h"
#include "TolvanFiles.h"
#include "VirtualMicrophone.h"
#include "WaylandCompositor.h"

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace tolvan::testing {

// One person's KDE Plasma or GNOME desktop on Wayland, made for one test: a headless KWin or
// mutter, a session bus with only what the test starts on it (a notification server, the
// desktop's portals when it has them; on GNOME also the accessibility bus and dconf, where
// GSettings keeps the desktop's settings), a microphone that plays what the test says and a home
// directory of its own. The built tolvan runs in it as a native Wayland client.
class WaylandDesktopSession {
public:
    enum class Desktop { kde, gnome };

    struct Options {
        Desktop desktop = Desktop::kde;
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
    // What an app pasting now would get; empty when nobody offers any. On GNOME as an X11 app
    // reads it through XWayland.
    QString clipboardText() const;
    // The gsettings tool's output, run as the desktop's other programs run.
    QString gsettings(const QStringList& arguments) const;
    // Runs a command line as GNOME runs a custom keybinding's command, to its end; true when it
    // exits with status 0.
    bool runKeybindingCommand(const QString& commandLine) const;
    // GNOME's seat keyboard, whose keys go to the window with the focus; null on KDE.
    MutterKeyboard* keyboard() const { return keyboard_.get(); }
    // The GNOME desktop's accessibility bus as a screen reader uses it; null on KDE.
    const ScreenReader* screenReader() const { return screenReader_.get(); }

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
    struct ProgramRun {
        // -1 when it crashed or did not end in time.
        int exitCode = -1;
        QString output;
    };

    QProcessEnvironment clientEnvironment() const;
    // Runs a program in the desktop to its end.
    ProgramRun run(const QString& program, const QStringList& arguments) const;
    QString homePath(const QString& relative) const;
    bool hasWindow(const QString& title) const;
    // Starts GNOME's own services on the bus, the accessibility bus and dconf, and a keyboard.
    bool startGnomeServices();

    QTemporaryDir home_;
    VirtualMicrophone microphone_;
    PrivateSessionBus bus_{PrivateSessionBus::Options{.startsInstalledServices = false}};
    QDBusConnection connection_;
    Desktop desktop_;
    std::unique_ptr<NotificationServer> notifications_;
    std::unique_ptr<BusService> accessibilityBus_;
    std::unique_ptr<BusService> settingsStore_;
    std::unique_ptr<WaylandCompositor> compositor_;
    std::unique_ptr<MutterKeyboard> keyboard_;
    std::unique_ptr<DesktopPortals> portals_;
    std::unique_ptr<ScreenReader> screenReader_;
    QProcess textField_;
    QByteArray fieldOutput_;
    QProcess tolvan_;
    QString error_;
};

} // namespace tolvan::testing
