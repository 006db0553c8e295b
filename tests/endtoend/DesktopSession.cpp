/*
 * Builds a private desktop for end-to-end tests and runs the Tolvan binary in it, working it from
 * outside as a user would. The constructor brings up a session bus, microphone, display and, if
 * asked for, tray host, notification server and headless sway; the first failure ends up in
 * error_, and later steps run only while isReady() holds. Programs started through run(), and
 * Tolvan itself, get desktopEnvironment(), which points them at these servers and at folders under
 * home_. Tests act through keys, mouse, sound, clipboard and bus calls, then read results from bus
 * properties, windows, the tray and Tolvan's files. Waiting goes through eventually(), which keeps
 * this process's event loop turning so that its own bus objects can answer.
 */
#include "DesktopSession.h"

#include "Linux/Wayland/SeatKeymap.h"
#include "Linux/Wayland/VirtualKeyboardDevice.h"
#include "Linux/Wayland/WaylandConnection.h"
#include "SoundFixtures.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <xkbcommon/xkbcommon.h>

#include <cstdint>

namespace tolvan::testing {

namespace {

// Doubles as the interface name in property() and toggleDictationOverBus().
const QString kService = QStringLiteral("app.tolvan.Tolvan");
const QString kObjectPath = QStringLiteral("/app/tolvan/Tolvan");
// playMusic() creates the sink under this name and gives the same name to the player, so the two
// have to agree.
const QString kMusicSink = QStringLiteral("music");
const QString kTrayItemPath = QStringLiteral("/StatusNotifierItem");
const QString kTrayItemInterface = QStringLiteral("org.kde.StatusNotifierItem");

// Limits each run() and the wait in terminateTolvan().
constexpr int kProgramCapMs = 20000;

// The keysyms of xdotool's key names: modifiers by their short names, the rest as they are.
std::optional<std::uint32_t> keysymNamed(const QString& name) {
    // These short names are not keysym names, so xkbcommon would not find them. Anything else goes
    // to the library as written, with exact case: "d", "space" and "Return" are looked up there.
    static const QMap<QString, xkb_keysym_t> modifiers = {
        {QStringLiteral("ctrl"), XKB_KEY_Control_L},
        {QStringLiteral("alt"), XKB_KEY_Alt_L},
        {QStringLiteral("shift"), XKB_KEY_Shift_L},
        {QStringLiteral("super"), XKB_KEY_Super_L},
    };
    if (modifiers.contains(name)) {
        return modifiers.value(name);
    }
    const xkb_keysym_t keysym =
        xkb_keysym_from_name(name.toUtf8().constData(), XKB_KEYSYM_NO_FLAGS);
    return keysym == XKB_KEY_NoSymbol ? std::nullopt : std::optional<std::uint32_t>(keysym);
}
constexpr int kCallTimeoutMs = 5000;

// Waits for the answer with the event loop running, so that this process's own bus objects (the
// tray host) answer Tolvan meanwhile. Not QDBus::BlockWithGui: Qt 6.4 can miss a reply that
// arrives just as it starts waiting, and then waits forever.
QDBusMessage call(const QDBusConnection& bus, const QDBusMessage& message) {
    // An unanswered call turns into an error reply after kCallTimeoutMs, 5 s. The wait below
    // allows twice that, 10 s, so the error reply normally arrives before the wait gives up. If it
    // does give up, the empty message returned is not a ReplyMessage either, so callers need only
    // one check.
    const QDBusPendingCall pending = bus.asyncCall(message, kCallTimeoutMs);
    eventually([&] { return pending.isFinished(); }, 2 * kCallTimeoutMs);
    return pending.isFinished() ? pending.reply() : QDBusMessage();
}

// Reads one property through the standard Properties interface. An error or a missing answer gives
// an invalid QVariant, which callers use to tell "no answer" from a real value such as false.
QVariant propertyOf(const QDBusConnection& bus, const QString& service, const QString& path,
                    const QString& interface, const QString& name) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << interface << name;
    const QDBusMessage reply = call(bus, get);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return {};
    }
    // Get wraps its result in a D-Bus variant, so the value has to be unwrapped once before
    // callers see it.
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

// An image list a(iiay): the pixels of each size, one after the other.
QByteArray pixelsOf(const QDBusArgument& images) {
    QByteArray pixels;
    images.beginArray();
    while (!images.atEnd()) {
        // Width and height are read only to move past them, since the fields of a structure must
        // be taken in order. Images of 16x16 and 22x22 at four bytes a pixel would give 1024 +
        // 1936 = 2960 bytes in one array, with no mark between them.
        int width = 0;
        int height = 0;
        QByteArray data;
        images.beginStructure();
        images >> width >> height >> data;
        images.endStructure();
        pixels += data;
    }
    images.endArray();
    return pixels;
}

// The tool tip (sa(iiay)ss): icon name, icon images, title, text; the title is what shows.
QString toolTipTitle(const QDBusArgument& toolTip) {
    QString iconName;
    QString title;
    QString text;
    toolTip.beginStructure();
    toolTip >> iconName;
    // Called for its side effect: reading moves the argument's position past the image list, so
    // that the next read finds the title. The pixels themselves are dropped.
    pixelsOf(toolTip);
    toolTip >> title >> text;
    toolTip.endStructure();
    return title;
}

} // namespace

// Polls the condition while handling events and returns false once capMs has passed without it
// holding. The condition runs again and again on this thread, so it must bear repetition; one that
// makes a bus call waits inside this wait and can stretch it beyond the cap.
bool eventually(const std::function<bool()>& condition, int capMs) {
    return QTest::qWaitFor(condition, capMs);
}

// On sway the bus admits any user, because the shortcut's command connects to it as sway's user
// rather than as this one.
DesktopSession::DesktopSession(Options options)
    : display_(options.displayArguments)
    , bus_(options.desktop == Desktop::sway ? PrivateSessionBus::Access::anyUser
                                            : PrivateSessionBus::Access::thisUser)
    , connection_(bus_.connection())
    , windows_(display_.name().toLatin1())
    , desktop_(options.desktop)
    , locale_(options.locale) {
    // Only the first failure in this chain is recorded, so the message names the earliest broken
    // part and not what follows from it.
    if (!home_.isValid()) {
        error_ = QStringLiteral("no home directory");
    } else if (!microphone_.isReady()) {
        error_ = microphone_.error();
    } else if (!display_.isReady()) {
        error_ = display_.error();
    } else if (!bus_.isReady() || !connection_.isConnected()) {
        error_ = QStringLiteral("no session bus: ") + bus_.error();
    } else if (!sounds_.isReady()) {
        error_ = QStringLiteral("the sound server can't be watched");
    } else if (!windows_.isReady()) {
        error_ = QStringLiteral("the X server can't be watched");
    }
    // Set up before startTolvan() can be called, so that it is already in place when Tolvan comes
    // onto the bus.
    announcements_ = std::make_unique<PropertyAnnouncements>(connection_, kObjectPath, kService);
    if (isReady() && !announcements_->isReady()) {
        error_ = QStringLiteral("Tolvan's property announcements can't be followed");
    }
    if (isReady() && options.hasTrayHost) {
        trayHost_ = std::make_unique<StatusNotifierWatcher>(connection_);
        if (!trayHost_->isReady()) {
            error_ = QStringLiteral("the tray host is not on the bus");
        }
    }
    if (isReady() && options.hasNotificationServer) {
        notificationServer_ = std::make_unique<NotificationServer>(connection_);
        if (!notificationServer_->isReady()) {
            error_ = QStringLiteral("the notification server is not on the bus");
        }
    }
    // desktopEnvironment() hands out these four folders as HOME and the XDG directories, so they
    // are made before a program can be started with them.
    for (const char* folder : {"home", "config", "data", "cache"}) {
        QDir(home_.path()).mkpath(QString::fromLatin1(folder));
    }
    if (isReady() && desktop_ == Desktop::sway) {
        startSway();
    }
}

// Client programs are stopped here in the body, while the members that serve them, such as the bus
// and the display, still exist; those are destroyed afterwards. The keyboard was created on the
// Wayland connection and so goes before it.
DesktopSession::~DesktopSession() {
    stop(tolvan_);
    stop(textField_);
    stop(gtkField_);
    terminal_.reset();
    stop(shortcutHolder_);
    keyboard_.reset();
    wayland_.reset();
}

// sway runs the binding's command as its own user, which the bus lets in.
void DesktopSession::startSway() {
    QProcessEnvironment forBindings;
    // Lets the "toggle" command started by the binding find this session's private bus and so
    // reach the Tolvan under test.
    forBindings.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
    sway_ = std::make_unique<HeadlessSway>(
        QStringLiteral("bindsym Ctrl+Alt+d exec %1 toggle\n").arg(QStringLiteral(TOLVAN_BINARY)),
        forBindings);
    if (!sway_->isReady()) {
        error_ = sway_->error();
        return;
    }
    wayland_ = std::make_unique<WaylandConnection>();
    // The virtual keyboard takes the seat's user keymap, and pressKeys() later asks it for the
    // keycodes that produce a given keysym.
    keyboard_ = VirtualKeyboardDevice::create(*wayland_, SeatKeymap::userKeymap(*wayland_));
    if (keyboard_ == nullptr) {
        error_ = QStringLiteral("sway gave no virtual keyboard");
        return;
    }
    // A new keyboard's first keys are lost: the first one the test presses must count.
    keyboard_->pressChord(*keyboard_->keycodesOf({XKB_KEY_Shift_L}));
    // Requests gather in a client-side buffer until flushed; without this the key press could stay
    // in this process.
    wayland_->flush();
}

// Asks politely first, so the program can shut down by itself, and kills it only after 5 s.
// Waiting after the kill collects the process, so that the QProcess isn't destroyed while it still
// runs.
void DesktopSession::stop(QProcess& process) const {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

QString DesktopSession::homePath(const QString& relative) const {
    return home_.filePath(relative);
}

// The servers' variables are already in this process's environment; the rest keeps the
// developer's own desktop and files out of it.
QProcessEnvironment DesktopSession::desktopEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LANGUAGE, LC_ALL and LC_MESSAGES take precedence over LANG, so a value left over from the
    // developer's session would defeat locale_. The desktop variables could make Qt pick another
    // platform or theme.
    for (const char* name :
         {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
          "QT_QPA_PLATFORMTHEME", "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("LANG"), locale_);
    // Needs a sway that has started. DISPLAY is removed so that programs can't fall back to the X
    // server, which also means that the helpers built on xdotool work on the X11 desktop only.
    if (desktop_ == Desktop::sway) {
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), sway_->socketName());
        environment.insert(QStringLiteral("SWAYSOCK"), sway_->ipcSocket());
        environment.remove(QStringLiteral("DISPLAY"));
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), desktop_ == Desktop::sway
                                                              ? QStringLiteral("wayland")
                                                              : QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), homePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), homePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), homePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), homePath(QStringLiteral("cache")));
    return environment;
}

// Runs a short program to its end while this process's event loop keeps going.
DesktopSession::ProgramRun DesktopSession::run(const QString& program, const QStringList& arguments,
                                               const QByteArray& input) const {
    QProcess process;
    process.setProcessEnvironment(desktopEnvironment());
    process.start(program, arguments);
    process.write(input);
    // Signals end of input. A program that reads its standard input to the end, such as wl-copy,
    // would otherwise wait until the cap and be killed.
    process.closeWriteChannel();
    ProgramRun result;
    result.finished =
        eventually([&] { return process.state() == QProcess::NotRunning; }, kProgramCapMs);
    // A program that outlasts the cap is killed and its output dropped; callers see finished as
    // false.
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash has no meaningful exit code, so it becomes -1, which the callers' comparisons with 0
    // count as failure.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.outputBytes = process.readAllStandardOutput();
    result.output = QString::fromUtf8(result.outputBytes);
    result.errors = QString::fromUtf8(process.readAllStandardError());
    return result;
}

bool DesktopSession::playMusic() {
    // A null sink takes sound and discards it, so the music has an output of its own and is not
    // heard.
    if (run(QStringLiteral("pactl"),
            {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
             QStringLiteral("sink_name=") + kMusicSink})
            .exitCode != 0) {
        return false;
    }
    // Three seconds of stereo pink noise at 44.1 kHz, turned down to 0.3 of full volume.
    const QString file = makeSound(
        microphone_.directory(), QStringLiteral("music"),
        {QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"), QStringLiteral("2")},
        {QStringLiteral("synth"), QStringLiteral("3"), QStringLiteral("pinknoise"),
         QStringLiteral("vol"), QStringLiteral("0.3")});
    if (file.isEmpty()) {
        return false;
    }
    music_ = std::make_unique<MediaPlayer>(file, MediaPlayer::Options{.sink = kMusicSink});
    // The player must be on the bus before its status can be asked for, and being there doesn't
    // yet mean it is playing, hence two waits.
    return music_->waitUntilOnBus(connection_) &&
           eventually([this] { return musicStatus() == QStringLiteral("Playing"); });
}

QString DesktopSession::musicStatus() const {
    return music_ ? music_->status(connection_) : QString();
}

// Waits for the helper to print "grabbed", so whatever the test does next comes after the grab.
// The helper inherits this process's environment, not desktopEnvironment().
bool DesktopSession::holdShortcutInAnotherApp() {
    shortcutHolder_.start(QStringLiteral(SHORTCUT_HOLDER), {});
    return eventually(
        [this] { return shortcutHolder_.readAllStandardOutput().contains("grabbed"); }, 10000);
}

// The helper gets the path of field.txt, the file textFieldText() reads back. Its "ready" line
// ends the wait, so keys aren't sent to a field that isn't up yet.
bool DesktopSession::openTextField() {
    textField_.setProcessEnvironment(desktopEnvironment());
    textField_.setStandardErrorFile(QProcess::nullDevice());
    textField_.start(QStringLiteral(PASTE_TARGET), {homePath(QStringLiteral("field.txt"))});
    return eventually([this] { return textField_.readAllStandardOutput().contains("ready"); },
                      10000);
}

QString DesktopSession::textFieldText() const {
    QFile file(homePath(QStringLiteral("field.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool DesktopSession::openGtkField() {
    if (desktop_ != Desktop::sway) {
        return false;
    }
    QProcessEnvironment environment = desktopEnvironment();
    environment.insert(QStringLiteral("GDK_BACKEND"), QStringLiteral("wayland"));
    gtkField_.setProcessEnvironment(environment);
    gtkField_.setStandardErrorFile(QProcess::nullDevice());
    gtkField_.start(QStringLiteral("zenity"), {QStringLiteral("--entry")});
    // Waits for focus and not just for the process, since keys go to the focused window and would
    // otherwise land elsewhere.
    return eventually([this] { return sway_->focusedAppId() == QStringLiteral("zenity"); }, 20000);
}

// Return accepts the dialog; zenity then prints the entry and exits, so the text can be read only
// once. An empty result can mean an empty entry as well as a failure.
QString DesktopSession::confirmGtkField() {
    if (!pressKeys(QStringLiteral("Return")) ||
        !eventually([this] { return gtkField_.state() == QProcess::NotRunning; }, 10000)) {
        return {};
    }
    QString text = QString::fromUtf8(gtkField_.readAllStandardOutput());
    // Removes just the one newline zenity adds, so that other white space at the end still shows
    // up in a comparison.
    if (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    return text;
}

bool DesktopSession::openTerminal() {
    if (desktop_ != Desktop::sway) {
        return false;
    }
    terminal_ = std::make_unique<FootTerminal>(*sway_);
    return terminal_->isReady();
}

QString DesktopSession::terminalText() const {
    return terminal_ ? QString::fromUtf8(terminal_->received()) : QString();
}

bool DesktopSession::startTolvan() {
    tolvan_.setProcessEnvironment(desktopEnvironment());
    // One log for every start.
    tolvan_.setStandardOutputFile(homePath(QStringLiteral("tolvan.log")), QIODevice::Append);
    tolvan_.setStandardErrorFile(homePath(QStringLiteral("tolvan.log")), QIODevice::Append);
    tolvan_.start(QStringLiteral(TOLVAN_BINARY), {});
    // Three stages, each able to fail: the process starts, it answers for a property on the bus,
    // and its window has a title. The property stays invalid until Tolvan's bus object answers, so
    // later bus calls find it there.
    return tolvan_.waitForStarted(5000) && eventually([this] {
               return property(QStringLiteral("IsHotKeyRegistered")).isValid();
           }) &&
           eventually([this] { return !windowTitle().isEmpty(); });
}

// Leaves tolvan_ alone and runs a second process to its end. If that one doesn't quit by itself,
// it is killed at the cap and finished is false.
DesktopSession::ProgramRun DesktopSession::startTolvanAgain() {
    return run(QStringLiteral(TOLVAN_BINARY), {});
}

bool DesktopSession::isTolvanRunning() const {
    return tolvan_.state() == QProcess::Running;
}

DesktopSession::ProgramRun DesktopSession::runTolvan(const QStringList& arguments) const {
    return run(QStringLiteral(TOLVAN_BINARY), arguments);
}

// Unlike stop(), this never kills: false means that Tolvan was still running after 20 s, which
// lets a test check that it quits on request.
bool DesktopSession::terminateTolvan() {
    tolvan_.terminate();
    return eventually([this] { return !isTolvanRunning(); }, kProgramCapMs);
}

std::vector<NotificationServer::Notification> DesktopSession::notifications() const {
    return notificationServer_ ? notificationServer_->received()
                               : std::vector<NotificationServer::Notification>{};
}

// Empty while Tolvan runs, -1 after a crash, otherwise its own exit code. The value means
// something only after a start.
std::optional<int> DesktopSession::tolvanExitCode() const {
    if (isTolvanRunning()) {
        return std::nullopt;
    }
    return tolvan_.exitStatus() == QProcess::NormalExit ? tolvan_.exitCode() : -1;
}

QString DesktopSession::tolvanLog() const {
    QFile file(homePath(QStringLiteral("tolvan.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QVariant DesktopSession::property(const QString& name) const {
    return propertyOf(connection_, kService, kObjectPath, kService, name);
}

bool DesktopSession::toggleDictationOverBus() {
    const QDBusMessage toggle = QDBusMessage::createMethodCall(kService, kObjectPath, kService,
                                                               QStringLiteral("ToggleDictation"));
    // Success says that Tolvan answered the call, not that dictation has changed state.
    return call(connection_, toggle).type() == QDBusMessage::ReplyMessage;
}

bool DesktopSession::isIdle() const {
    const QVariant dictating = property(QStringLiteral("IsDictating"));
    const QVariant finalizing = property(QStringLiteral("IsFinalizing"));
    // An invalid QVariant converts to false, so without the validity checks a Tolvan that doesn't
    // answer would look idle.
    return dictating.isValid() && finalizing.isValid() && !dictating.toBool() &&
           !finalizing.toBool();
}

QString DesktopSession::windowTitle() const {
    if (desktop_ == Desktop::sway) {
        return sway_->windowTitleOf(tolvanPid());
    }
    const TopLevelWindows::Id window = windows_.find(tolvanPid(), QStringLiteral("Tolvan"));
    // Id 0 stands for no window. A window that exists but is hidden also gives an empty title, so
    // on X11 a title that isn't empty means the window is showing.
    return window != 0 && windows_.isShown(window) ? windows_.title(window) : QString();
}

// Works through the X server's window list. True means that a shown window was asked to close; it
// may still be there on return, so callers have to wait for the effect.
bool DesktopSession::closeWindow() {
    const TopLevelWindows::Id window = windows_.find(tolvanPid(), QStringLiteral("Tolvan"));
    if (window == 0 || !windows_.isShown(window)) {
        return false;
    }
    windows_.requestClose(window);
    return true;
}

QStringList DesktopSession::trayItems() const {
    return trayHost_ ? trayHost_->registeredItems() : QStringList();
}

std::optional<DesktopSession::TrayItem> DesktopSession::trayItem() const {
    const QStringList items = trayItems();
    // Exactly one item is expected: none, or a second one left by a duplicate registration, gives
    // an empty result instead of an arbitrary pick.
    if (items.size() != 1) {
        return std::nullopt;
    }
    const QVariant toolTip = propertyOf(connection_, items.first(), kTrayItemPath,
                                        kTrayItemInterface, QStringLiteral("ToolTip"));
    const QVariant icon = propertyOf(connection_, items.first(), kTrayItemPath, kTrayItemInterface,
                                     QStringLiteral("IconPixmap"));
    // Structures and arrays arrive as a QDBusArgument still to be read. An unanswered property is
    // an invalid QVariant and fails this check too.
    if (!toolTip.canConvert<QDBusArgument>() || !icon.canConvert<QDBusArgument>()) {
        return std::nullopt;
    }
    return TrayItem{toolTipTitle(toolTip.value<QDBusArgument>()),
                    pixelsOf(icon.value<QDBusArgument>())};
}

// The sway combination must match the binding written in startSway(), which runs the "toggle"
// command.
bool DesktopSession::pressShortcut() {
    return pressKeys(desktop_ == Desktop::sway ? QStringLiteral("ctrl+alt+d")
                                               : QStringLiteral("ctrl+alt+space"));
}

bool DesktopSession::pressShortcutTwice() {
    if (desktop_ == Desktop::sway) {
        // Pressed from this process already: nothing comes between the two.
        return pressShortcut() && pressShortcut();
    }
    // Both presses go to a single xdotool process, so no process start falls between them.
    return run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+space"),
                                           QStringLiteral("ctrl+alt+space")})
               .exitCode == 0;
}

// The keys stay down after xdotool exits, so a test has to follow this with letGoOfShortcut(), or
// they affect the input that comes next.
bool DesktopSession::holdShortcutDown() {
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("keydown"), QStringLiteral("ctrl+alt+space")})
               .exitCode == 0;
}

bool DesktopSession::letGoOfShortcut() {
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("keyup"), QStringLiteral("ctrl+alt+space")})
               .exitCode == 0;
}

// Press and release come from one process, which keeps the hold far shorter than
// holdShortcutDown() followed by letGoOfShortcut() could.
bool DesktopSession::tapShortcut() {
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("keydown"), QStringLiteral("ctrl+alt+space"),
                QStringLiteral("keyup"), QStringLiteral("ctrl+alt+space")})
               .exitCode == 0;
}

bool DesktopSession::pressKeys(const QString& combination) {
    if (desktop_ == Desktop::sway) {
        std::vector<std::uint32_t> keycodes;
        // "ctrl+alt+d" becomes three names, each turned into a keysym and then a keycode. The
        // chord is pressed only when every name has resolved, so an unknown key sends nothing at
        // all. As "+" separates names, the plus key has to be written "plus".
        for (const QString& name : combination.split(QLatin1Char('+'))) {
            const std::optional<std::uint32_t> keysym = keysymNamed(name);
            const auto keycode = keysym ? keyboard_->keycodesOf({*keysym}) : std::nullopt;
            if (!keycode) {
                return false;
            }
            keycodes.push_back(keycode->front());
        }
        keyboard_->pressChord(keycodes);
        wayland_->flush();
        return true;
    }
    return run(QStringLiteral("xdotool"), {QStringLiteral("key"), combination}).exitCode == 0;
}

bool DesktopSession::typeText(const QString& text) {
    // The "--" ends xdotool's options, so text that starts with a dash is typed and not read as an
    // option.
    return run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--"), text})
               .exitCode == 0;
}

// The action is an xdotool command that takes a button number, such as click, mousedown or
// mouseup. It is chained to the move, so it happens at the given point.
bool DesktopSession::useMouse(const QPoint& point, const QString& action, int button) {
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                action, QString::number(button)})
               .exitCode == 0;
}

// Returns only when the whole file has been played, so the caller knows that speech is over. A
// sound longer than 60 s counts as failed, and its player ends with the QProcess.
bool DesktopSession::speak(const QString& soundFile) {
    std::unique_ptr<QProcess> player = microphone_.startPlaying(soundFile);
    return eventually([&] { return player->state() == QProcess::NotRunning; }, 60000) &&
           player->exitStatus() == QProcess::NormalExit && player->exitCode() == 0;
}

QString DesktopSession::recordSentence(const QString& name, const QString& sentence) const {
    return makeSpeech(microphone_.directory(), name, sentence);
}

QString DesktopSession::clipboardText() const {
    if (desktop_ == Desktop::sway) {
        // wl-paste would otherwise add a newline of its own, and comparisons with the copied text
        // would fail.
        return run(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")}).output;
    }
    return run(QStringLiteral("xclip"),
               {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")})
        .output;
}

bool DesktopSession::copyToClipboard(const QString& type, const QByteArray& bytes) {
    // The bytes travel through wl-copy's standard input, so binary data passes unchanged. On X11
    // the first test is false and nothing is run.
    return desktop_ == Desktop::sway &&
           run(QStringLiteral("wl-copy"), {QStringLiteral("--type"), type}, bytes).exitCode == 0;
}

QByteArray DesktopSession::clipboardIn(const QString& type) const {
    if (desktop_ != Desktop::sway) {
        return {};
    }
    // Returns the raw bytes, because decoding an image or other binary type as UTF-8 would damage
    // it.
    return run(QStringLiteral("wl-paste"),
               {QStringLiteral("--no-newline"), QStringLiteral("--type"), type})
        .outputBytes;
}

std::vector<DesktopSession::HistoryEntry> DesktopSession::history() const {
    return readHistory(homePath(QStringLiteral("data")));
}

// Stamps the history database with a schema version, so a test can present Tolvan with one of its
// choosing. SQLite creates a missing file but not a missing folder, so this fails while
// data/tolvan doesn't exist.
bool DesktopSession::setHistorySchemaVersion(int version) const {
    const QString connectionName = QStringLiteral("tolvan-history-writer");
    bool set = false;
    {
        // The inner block makes the connection and its query go out of scope before
        // removeDatabase(), which requires that no copy of the connection is still in use.
        QSqlDatabase database =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        database.setDatabaseName(homePath(QStringLiteral("data/tolvan/history.sqlite")));
        set = database.open() &&
              QSqlQuery(database).exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
    }
    QSqlDatabase::removeDatabase(connectionName);
    return set;
}

QJsonObject DesktopSession::preferences() const {
    return readPreferences(homePath(QStringLiteral("config")));
}

// Replaces the whole file, so keys absent from the given object are gone. The folder is created
// first, which allows preferences to be in place before Tolvan's first start.
bool DesktopSession::writePreferences(const QJsonObject& preferences) {
    const QString path = homePath(QStringLiteral("config/tolvan/preferences.json"));
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // Even an empty object is written as a pair of braces, so zero bytes or -1 always means
    // failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(QJsonDocument(preferences).toJson()) > 0;
}

std::optional<QString> DesktopSession::latestTranscriptText() const {
    const QJsonValue value = preferences().value(QStringLiteral("latestTranscriptText"));
    // A stored empty string comes back as a present but empty text; a missing key or a JSON null
    // gives no value.
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

} // namespace tolvan::testing
