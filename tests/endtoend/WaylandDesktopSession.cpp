/*
 * Builds a whole throwaway desktop, KDE or GNOME, around the built app and lets a test drive it
 * and look at the outcome. The constructor brings the parts up in order of dependence: home
 * folders, microphone, session bus, notifications, compositor, GNOME's services, then portals, and
 * stops at the first failure with error_ set. Programs started later get their surroundings from
 * clientEnvironment(). A test then starts the app, opens a field and speaks, reading live state
 * over D-Bus and lasting results from files in the home.
 */
#include "WaylandDesktopSession.h"

#include "KWinCompositor.h"
#include "MutterCompositor.h"
#include "SoundFixtures.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QJsonValue>
#include <QTest>

#include <algorithm>

namespace tolvan::testing {

namespace {

const QString kService = QStringLiteral("app.tolvan.Tolvan");
const QString kObjectPath = QStringLiteral("/app/tolvan/Tolvan");
constexpr int kStartCapMs = 30000;
constexpr int kCallTimeoutMs = 5000;
constexpr int kProgramCapMs = 20000;

// Does nothing for a process that was never started, so the destructor can call it on a session
// that failed early.
void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

// Waits with the event loop running; see DesktopSession for why not a blocking call.
QDBusMessage call(const QDBusConnection& bus, const QDBusMessage& message) {
    const QDBusPendingCall pending = bus.asyncCall(message, kCallTimeoutMs);
    // The cap is twice the call's own timeout, so an unanswered call normally finishes first with
    // D-Bus's timeout error. If even that is missing, the empty message returned has the type
    // InvalidMessage, which callers comparing with ReplyMessage treat as a failure.
    const bool answered = QTest::qWaitFor([&] { return pending.isFinished(); }, 2 * kCallTimeoutMs);
    return answered ? pending.reply() : QDBusMessage();
}

} // namespace

// connection_ is taken from bus_ in the initialiser list, so bus_ has to be declared before it in
// the class.
WaylandDesktopSession::WaylandDesktopSession(Options options)
    : connection_(bus_.connection())
    , desktop_(options.desktop) {
    if (!home_.isValid()) {
        error_ = QStringLiteral("no home directory");
        return;
    }
    // These are the folders clientEnvironment() names in HOME and the XDG variables, so the two
    // lists must stay in step.
    for (const char* folder : {"home", "config", "data", "cache"}) {
        QDir(home_.path()).mkpath(QString::fromLatin1(folder));
    }
    if (!microphone_.isReady()) {
        error_ = microphone_.error();
        return;
    }
    if (!bus_.isReady() || !connection_.isConnected()) {
        error_ = QStringLiteral("no session bus: ") + bus_.error();
        return;
    }
    notifications_ = std::make_unique<NotificationServer>(connection_);
    if (!notifications_->isReady()) {
        error_ = QStringLiteral("the notification server is not on the bus");
        return;
    }
    // The compositor's own settings and its shortcut store live in this home too.
    if (desktop_ == Desktop::kde) {
        compositor_ = std::make_unique<KWinCompositor>(clientEnvironment());
    } else {
        compositor_ = std::make_unique<MutterCompositor>(clientEnvironment());
    }
    if (!compositor_->isReady()) {
        error_ = compositor_->error();
        return;
    }
    // In the compositor's runtime directory, as the apps that use them.
    if (desktop_ == Desktop::gnome && !startGnomeServices()) {
        return;
    }
    // Comes after the compositor, because clientEnvironment() now includes the Wayland display the
    // portal backend needs.
    if (options.hasPortals) {
        portals_ =
            desktop_ == Desktop::kde
                ? std::make_unique<DesktopPortals>(
                      QStringLiteral("/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde"),
                      QStringLiteral("org.freedesktop.impl.portal.desktop.kde"),
                      clientEnvironment(), connection_, home_.path())
                : std::make_unique<DesktopPortals>(
                      QStringLiteral("/usr/libexec/xdg-desktop-portal-gnome"),
                      QStringLiteral("org.freedesktop.impl.portal.desktop.gnome"),
                      clientEnvironment(), connection_, home_.path());
        if (!portals_->isReady()) {
            error_ = portals_->error() + u'\n' + desktopLog();
        }
    }
}

bool WaylandDesktopSession::startGnomeServices() {
    // Both services are started before either is checked, so the message below can carry the
    // errors of both.
    accessibilityBus_ = std::make_unique<BusService>(
        QStringLiteral("/usr/libexec/at-spi-bus-launcher"), QStringLiteral("org.a11y.Bus"),
        clientEnvironment(), connection_, homePath(QStringLiteral("accessibility.log")));
    settingsStore_ = std::make_unique<BusService>(
        QStringLiteral("/usr/libexec/dconf-service"), QStringLiteral("ca.desrt.dconf"),
        clientEnvironment(), connection_, homePath(QStringLiteral("dconf.log")));
    if (!accessibilityBus_->isReady() || !settingsStore_->isReady()) {
        error_ = accessibilityBus_->error() + settingsStore_->error();
        return false;
    }
    keyboard_ = std::make_unique<MutterKeyboard>(connection_);
    if (!keyboard_->isReady()) {
        error_ = keyboard_->error();
        return false;
    }
    // Needs the accessibility bus started above. It is created only on GNOME, and hasWindow() uses
    // its presence to choose how to look for windows.
    screenReader_ = std::make_unique<ScreenReader>();
    if (!screenReader_->isReady()) {
        error_ = QStringLiteral("the accessibility bus does not answer");
        return false;
    }
    return true;
}

// Takes things down from the users to what they use: the app and the field first, then the
// compositor's clients, the compositor, and last the services started for it. Resetting a pointer
// that was never set does nothing, so a half-built session goes through the same steps.
WaylandDesktopSession::~WaylandDesktopSession() {
    stop(tolvan_);
    stop(textField_);
    screenReader_.reset();
    portals_.reset();
    keyboard_.reset();
    compositor_.reset();
    settingsStore_.reset();
    accessibilityBus_.reset();
}

QString WaylandDesktopSession::homePath(const QString& relative) const {
    return home_.filePath(relative);
}

// The servers' variables are already in this process's environment; the rest keeps the
// developer's own desktop and files out of it.
QProcessEnvironment WaylandDesktopSession::clientEnvironment() const {
    // Read afresh on each call, so a variable a test sets with qputenv() before startTolvan()
    // reaches the app.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_SESSION_TYPE", "DESKTOP_SESSION", "QT_QPA_PLATFORMTHEME",
                             "SWAYSOCK", "HYPRLAND_INSTANCE_SIGNATURE"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"),
                       desktop_ == Desktop::kde ? QStringLiteral("KDE") : QStringLiteral("GNOME"));
    environment.insert(QStringLiteral("HOME"), homePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), homePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), homePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), homePath(QStringLiteral("cache")));
    // True while the compositor itself is being created: its constructor argument is evaluated
    // before compositor_ is assigned. The compositor therefore gets the private home and desktop
    // name, but no client display settings.
    if (!compositor_) {
        return environment;
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    return compositor_->clientEnvironment(environment);
}

bool WaylandDesktopSession::openTextField() {
    textField_.setProcessEnvironment(clientEnvironment());
    textField_.setStandardErrorFile(QProcess::nullDevice());
    // The program gets the file's path as its argument; textFieldText() reads the same file.
    textField_.start(QStringLiteral(PASTE_TARGET), {homePath(QStringLiteral("field.txt"))});
    return QTest::qWaitFor(
        [this] {
            // Each read returns only the bytes that are new, so they are collected: “rea” followed
            // by “dy” still counts as “ready”.
            fieldOutput_ += textField_.readAllStandardOutput();
            return fieldOutput_.contains("ready");
        },
        kStartCapMs);
}

// Returns the field's output since it was opened, not just the part since the last call, and that
// includes the “ready” openTextField() waited for.
QString WaylandDesktopSession::textFieldEvents() {
    fieldOutput_ += textField_.readAllStandardOutput();
    return QString::fromUtf8(fieldOutput_);
}

QString WaylandDesktopSession::textFieldText() const {
    QFile file(homePath(QStringLiteral("field.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString WaylandDesktopSession::clipboardText() const {
    // mutter offers no data-control for wl-paste to read it through.
    if (desktop_ == Desktop::gnome) {
        return run(QStringLiteral("xclip"), {QStringLiteral("-selection"),
                                             QStringLiteral("clipboard"), QStringLiteral("-o")})
            .output;
    }
    // Without the option wl-paste appends a newline, and a comparison with the pasted text would
    // fail. The exit code is dropped, so an empty clipboard and a failed read look alike.
    return run(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")}).output;
}

// Strings come back as gsettings prints them, in single quotes; only the surrounding whitespace is
// removed. The exit code is dropped here too.
QString WaylandDesktopSession::gsettings(const QStringList& arguments) const {
    return run(QStringLiteral("gsettings"), arguments).output.trimmed();
}

// GNOME's settings daemon splits it as a shell would, without one.
bool WaylandDesktopSession::runKeybindingCommand(const QString& commandLine) const {
    // With exec the command takes the shell's place, so the exit code is its own, and a kill after
    // the time cap hits the command and not just a shell around it.
    const ProgramRun command =
        run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec ") + commandLine});
    return command.exitCode == 0;
}

// Blocks without running the event loop. A program that waits for an answer from an object living
// in this thread would get none until the cap runs out, so use this only for programs that need
// nothing from the test itself.
WaylandDesktopSession::ProgramRun WaylandDesktopSession::run(const QString& program,
                                                             const QStringList& arguments) const {
    QProcess process;
    process.setProcessEnvironment(clientEnvironment());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    // Also false, without the wait, for a program that can't be started; the default result then
    // stands for both cases.
    if (!process.waitForFinished(kProgramCapMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // An exit code means nothing after a crash: a program that exits with 3 gives 3, one ended by
    // a signal gives -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput())};
}

// Waits in three stages: the process runs, its D-Bus object answers, its window shows. The second
// asks only whether the property can be read, so a hot key reported as not registered passes too;
// a test that depends on it must check the value.
bool WaylandDesktopSession::startTolvan() {
    tolvan_.setProcessEnvironment(clientEnvironment());
    tolvan_.setProcessChannelMode(QProcess::MergedChannels);
    // Appending keeps the output of an earlier run when a test starts the app again.
    tolvan_.setStandardOutputFile(homePath(QStringLiteral("tolvan.log")), QIODevice::Append);
    tolvan_.start(QStringLiteral(TOLVAN_BINARY), {});
    // Its window too: one that shows later takes the focus from the field the test opens next.
    return tolvan_.waitForStarted(5000) &&
           QTest::qWaitFor(
               [this] { return property(QStringLiteral("IsHotKeyRegistered")).isValid(); },
               kStartCapMs) &&
           QTest::qWaitFor([this] { return hasWindow(QStringLiteral("Tolvan")); }, kStartCapMs);
}

// KWin's window search (what its launcher uses) finds windows by title. mutter has no such
// search: there the window tells the accessibility bus once it has the focus.
bool WaylandDesktopSession::hasWindow(const QString& title) const {
    // This way demands the exact name and the focus at the same moment, so a window that is open
    // but inactive isn't found. The KWin way below doesn't look at focus.
    if (screenReader_) {
        const std::vector<Accessible> windows = screenReader_->windows();
        return std::any_of(windows.begin(), windows.end(), [&](const Accessible& window) {
            return screenReader_->name(window) == title &&
                   screenReader_->hasState(window, ScreenReader::State::Active);
        });
    }
    QDBusMessage match = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.KWin"), QStringLiteral("/WindowsRunner"),
        QStringLiteral("org.kde.krunner1"), QStringLiteral("Match"));
    match << title;
    const QDBusMessage reply = call(connection_, match);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return false;
    }
    // a(sssida{sv}): id, text, icon, type, relevance, properties.
    const QDBusArgument matches = reply.arguments().value(0).value<QDBusArgument>();
    bool found = false;
    matches.beginArray();
    while (!matches.atEnd()) {
        // A QDBusArgument is read forward only and in signature order, so each field has to be
        // taken out although just the text is used.
        QString id;
        QString text;
        QString icon;
        int type = 0;
        double relevance = 0;
        QVariantMap properties;
        matches.beginStructure();
        matches >> id >> text >> icon >> type >> relevance >> properties;
        matches.endStructure();
        // Only an exact title counts: looking for “Tolvan”, a match with the text “Tolvan
        // Settings” is passed over. The loop runs to the end even after a hit, so that endArray()
        // closes a fully read array.
        found = found || text == title;
    }
    matches.endArray();
    return found;
}

QString WaylandDesktopSession::tolvanLog() const {
    QFile file(homePath(QStringLiteral("tolvan.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Gives an invalid QVariant when the app doesn't answer or reports an error. Converted directly,
// that reads as false, 0 or an empty string, so use isValid() where the difference matters.
QVariant WaylandDesktopSession::property(const QString& name) const {
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    // The app's interface has the same name as its service, so kService serves as both.
    get << kService << name;
    const QDBusMessage reply = call(connection_, get);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return {};
    }
    // Get wraps the value in a D-Bus variant, which has to be opened to reach the value itself.
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

// True means that the app answered the call, not that dictation has started or stopped; read the
// app's properties for that.
bool WaylandDesktopSession::toggleDictationOverBus() {
    const QDBusMessage toggle = QDBusMessage::createMethodCall(kService, kObjectPath, kService,
                                                               QStringLiteral("ToggleDictation"));
    return call(connection_, toggle).type() == QDBusMessage::ReplyMessage;
}

// Returns once the recording has been played to its end, so a test can end the take right after. A
// player still running after 60 seconds gives false and is killed as `player` goes out of scope.
bool WaylandDesktopSession::speak(const QString& soundFile) {
    std::unique_ptr<QProcess> player = microphone_.startPlaying(soundFile);
    return QTest::qWaitFor([&] { return player->state() == QProcess::NotRunning; }, 60000) &&
           player->exitStatus() == QProcess::NormalExit && player->exitCode() == 0;
}

QString WaylandDesktopSession::recordSentence(const QString& name, const QString& sentence) const {
    return makeSpeech(microphone_.directory(), name, sentence);
}

std::vector<HistoryEntry> WaylandDesktopSession::history() const {
    // The folder the app was given as XDG_DATA_HOME; readHistory() adds the app's own path below
    // it.
    return readHistory(homePath(QStringLiteral("data")));
}

std::optional<QString> WaylandDesktopSession::latestTranscriptText() const {
    const QJsonValue value = readPreferences(homePath(QStringLiteral("config")))
                                 .value(QStringLiteral("latestTranscriptText"));
    // An empty string is still a value; nullopt stands for a missing file, a missing key or a
    // value that isn't a string.
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

// Usable at any stage of the constructor: a compositor not yet created adds nothing, and log files
// that don't exist are skipped.
QString WaylandDesktopSession::desktopLog() const {
    QString log = compositor_ ? compositor_->log() : QString();
    for (const char* name : {"portal-backend.log", "portal.log"}) {
        QFile file(homePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::ReadOnly)) {
            log += QString::fromLatin1(name) + QStringLiteral(":\n") +
                   QString::fromUtf8(file.readAll());
        }
    }
    return log;
}

} // namespace tolvan::testing
