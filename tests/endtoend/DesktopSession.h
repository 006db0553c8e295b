#pragma once

#include "FootTerminal.h"
#include "HeadlessSway.h"
#include "MediaPlayer.h"
#include "NotificationServer.h"
#include "PrivateSessionBus.h"
#include "PropertyAnnouncements.h"
#include "SoundEventLog.h"
#include "StatusNotifierWatcher.h"
#include "TolvanFiles.h"
#include "TopLevelWindows.h"
#include "VirtualMicrophone.h"
#include "XvfbDisplay.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDateTime>
#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tolvan {
class VirtualKeyboardDevice;
class WaylandConnection;
} // namespace tolvan

namespace tolvan::testing {

// Waits until the condition holds, running this process's event loop meanwhile; false once the
// cap has passed.
bool eventually(const std::function<bool()>& condition, int capMs = 30000);

// One person's desktop, made for one test: an X server, a session bus, a sound server whose
// microphone plays what the test says, and a home directory of its own. The test starts the
// built tolvan in it and uses it the way a person would: with the keyboard, the window, other
// apps and the files Tolvan leaves behind. Everything it started stops when it goes.
// On sway the apps run natively on Wayland, the keyboard is a virtual one of the test's own,
// Tolvan's shortcut is sway's binding of Ctrl+Alt+D to `tolvan toggle` and SWAYSOCK names sway's
// command socket, as sway does for the programs it starts.
class DesktopSession {
public:
    enum class Desktop { x11, sway };

    struct Options {
        Desktop desktop = Desktop::x11;
        // Extra X server arguments: {"-extension", "XTEST"} for a session without XTEST.
        QStringList displayArguments = {};
        // A tray host on the session bus before Tolvan starts.
        bool hasTrayHost = false;
        // A notification server on the session bus before Tolvan starts.
        bool hasNotificationServer = false;
        // The person's locale, as LANG names it: the language Tolvan speaks.
        QString locale = QStringLiteral("C.UTF-8");
    };

    using HistoryEntry = testing::HistoryEntry;

    // What the tray shows of Tolvan's item.
    struct TrayItem {
        QString toolTip;
        // The icon's pixels, every size one after the other.
        QByteArray icon;
    };

    struct ProgramRun {
        bool finished = false;
        int exitCode = -1;
        // What it printed on its standard output, and on its standard error.
        QString output;
        QByteArray outputBytes;
        QString errors;
    };

    explicit DesktopSession(Options options);
    DesktopSession()
        : DesktopSession(Options{}) {}
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Whether every server came up; `error()` says which did not.
    bool isReady() const { return error_.isEmpty(); }
    QString error() const { return error_; }

    // Other applications.
    // A media player (with MPRIS) that plays music into a sink of its own, away from the
    // microphone; true once it plays.
    bool playMusic();
    // The player's MPRIS status: "Playing", "Paused"; empty when it does not answer.
    QString musicStatus() const;
    // An app that owns Alt+Space before Tolvan can have it.
    bool holdShortcutInAnotherApp();
    // A window with a text field that has the keyboard focus.
    bool openTextField();
    // What the field holds now.
    QString textFieldText() const;
    // A GTK 3 dialog with a text field that has the keyboard focus (sway only).
    bool openGtkField();
    // Confirms the dialog with Return and gives what its field held.
    QString confirmGtkField();
    // A native Wayland terminal, foot, running `cat` with the keyboard focus (sway only).
    bool openTerminal();
    // What the terminal has been sent so far.
    QString terminalText() const;

    // Tolvan itself.
    // Starts it, also again after it has quit, and waits until its object answers on the bus
    // and its window shows.
    bool startTolvan();
    // Starts it a second time and waits for that start to end.
    ProgramRun startTolvanAgain();
    bool isTolvanRunning() const;
    // Runs a tolvan command (such as {"quit"}) to its end.
    ProgramRun runTolvan(const QStringList& arguments) const;
    // Sends Tolvan SIGTERM, as the end of a desktop session does, and waits until it has ended.
    bool terminateTolvan();
    // How it ended: its exit code, -1 when it crashed; nothing while it runs.
    std::optional<int> tolvanExitCode() const;
    qint64 tolvanPid() const { return tolvan_.processId(); }
    // Its output so far, for failure messages.
    QString tolvanLog() const;
    // A property of its app.tolvan.Tolvan object; invalid when it does not answer.
    QVariant property(const QString& name) const;
    // What Tolvan's object has announced of its properties since the desktop came up.
    const PropertyAnnouncements& announcements() const { return *announcements_; }
    bool toggleDictationOverBus();
    // Neither recording nor finishing a take.
    bool isIdle() const;
    // The title of its window; empty when it shows none.
    QString windowTitle() const;
    // Closes its window as the window's close button would; false when it shows none.
    bool closeWindow();
    // The items the tray host was asked to show.
    QStringList trayItems() const;
    std::optional<TrayItem> trayItem() const;
    // The notifications the desktop was asked to show so far.
    std::vector<NotificationServer::Notification> notifications() const;
    // The event sounds (such as "dialog-warning") Tolvan has played so far.
    QStringList soundsPlayedByTolvan() const { return sounds_.eventsOf(tolvanPid()); }

    // The person.
    // Alt+Space, Tolvan's shortcut until another is recorded; on sway its binding, Ctrl+Alt+D.
    bool pressShortcut();
    // The shortcut twice, back to back from one program, so that no load can spread the presses.
    bool pressShortcutTwice();
    // The shortcut held down until let go, and down and up again from one program, so that no
    // load can lengthen the hold (X11 only).
    bool holdShortcutDown();
    bool letGoOfShortcut();
    bool tapShortcut();
    // Presses one combination of keys, named as xdotool names them: "ctrl+alt+d", "Delete"; on
    // sway only modifiers and keys named by their keysyms.
    bool pressKeys(const QString& combination);
    // Types the text into whatever has the keyboard focus.
    bool typeText(const QString& text);
    // Moves the pointer there and, in the same go, does that with a mouse button: "click",
    // "mousedown" or "mouseup"; button 1 is the left one, 3 the right one.
    bool useMouse(const QPoint& point, const QString& action, int button = 1);
    // Plays the file into the microphone; true once it has been played.
    bool speak(const QString& soundFile);
    // Makes a spoken sentence in the scratch directory; empty on failure.
    QString recordSentence(const QString& name, const QString& sentence) const;
    // Empty when nobody offers any.
    QString clipboardText() const;
    // Puts the bytes on the clipboard as another app would, in one format (sway only).
    bool copyToClipboard(const QString& type, const QByteArray& bytes);
    // The clipboard in that format; empty when it is not offered in it (sway only).
    QByteArray clipboardIn(const QString& type) const;

    // What Tolvan keeps on disk.
    std::vector<HistoryEntry> history() const;
    // A path under the session's home folder, where XDG_CONFIG_HOME ("config/…") and
    // XDG_DATA_HOME ("data/…") are too.
    QString homePath(const QString& relative) const;
    // Marks the history as another version of Tolvan would, while Tolvan is not running.
    bool setHistorySchemaVersion(int version) const;
    // The preferences file; empty when there is none.
    QJsonObject preferences() const;
    // Writes the preferences file, as settings changed in an earlier run leave it.
    bool writePreferences(const QJsonObject& preferences);
    // The preferences file's latestTranscriptText; nothing when it has none.
    std::optional<QString> latestTranscriptText() const;

private:
    void startSway();
    ProgramRun run(const QString& program, const QStringList& arguments,
                   const QByteArray& input = {}) const;
    QProcessEnvironment desktopEnvironment() const;
    void stop(QProcess& process) const;

    QTemporaryDir home_;
    VirtualMicrophone microphone_;
    XvfbDisplay display_;
    PrivateSessionBus bus_;
    QDBusConnection connection_;
    std::unique_ptr<PropertyAnnouncements> announcements_;
    std::unique_ptr<StatusNotifierWatcher> trayHost_;
    std::unique_ptr<NotificationServer> notificationServer_;
    SoundEventLog sounds_;
    TopLevelWindows windows_;
    std::unique_ptr<MediaPlayer> music_;
    Desktop desktop_;
    QString locale_;
    std::unique_ptr<HeadlessSway> sway_;
    std::unique_ptr<WaylandConnection> wayland_;
    std::unique_ptr<VirtualKeyboardDevice> keyboard_;
    QProcess gtkField_;
    std::unique_ptr<FootTerminal> terminal_;
    QProcess shortcutHolder_;
    QProcess textField_;
    QProcess tolvan_;
    QString error_;
};

} // namespace tolvan::testing
