#include "WaylandDesktopSession.h"

#include "SoundFixtures.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QJsonValue>
#include <QTest>

namespace tolvan::testing {

namespace {

const QString kService = QStringLiteral("app.tolvan.Tolvan");
const QString kObjectPath = QStringLiteral("/app/tolvan/Tolvan");
constexpr int kStartCapMs = 30000;
constexpr int kCallTimeoutMs = 5000;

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
    const bool answered = QTest::qWaitFor([&] { return pending.isFinished(); }, 2 * kCallTimeoutMs);
    return answered ? pending.reply() : QDBusMessage();
}

} // namespace

WaylandDesktopSession::WaylandDesktopSession(Options options)
    : connection_(bus_.connection()) {
    if (!home_.isValid()) {
        error_ = QStringLiteral("no home directory");
        return;
    }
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
    compositor_ = std::make_unique<KWinCompositor>(clientEnvironment());
    if (!compositor_->isReady()) {
        error_ = compositor_->error();
        return;
    }
    if (options.hasPortals) {
        portals_ = std::make_unique<DesktopPortals>(
            QStringLiteral("/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde"),
            QStringLiteral("org.freedesktop.impl.portal.desktop.kde"), clientEnvironment(),
            connection_, home_.path());
        if (!portals_->isReady()) {
            error_ = portals_->error() + u'\n' + desktopLog();
        }
    }
}

WaylandDesktopSession::~WaylandDesktopSession() {
    stop(tolvan_);
    stop(textField_);
    portals_.reset();
    compositor_.reset();
}

QString WaylandDesktopSession::homePath(const QString& relative) const {
    return home_.filePath(relative);
}

// The servers' variables are already in this process's environment; the rest keeps the
// developer's own desktop and files out of it.
QProcessEnvironment WaylandDesktopSession::clientEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_SESSION_TYPE", "DESKTOP_SESSION", "QT_QPA_PLATFORMTHEME",
                             "SWAYSOCK", "HYPRLAND_INSTANCE_SIGNATURE"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
    environment.insert(QStringLiteral("HOME"), homePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), homePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), homePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), homePath(QStringLiteral("cache")));
    if (!compositor_) {
        return environment;
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    return compositor_->clientEnvironment(environment);
}

bool WaylandDesktopSession::openTextField() {
    textField_.setProcessEnvironment(clientEnvironment());
    textField_.setStandardErrorFile(QProcess::nullDevice());
    textField_.start(QStringLiteral(PASTE_TARGET), {homePath(QStringLiteral("field.txt"))});
    return QTest::qWaitFor(
        [this] {
            fieldOutput_ += textField_.readAllStandardOutput();
            return fieldOutput_.contains("ready");
        },
        kStartCapMs);
}

QString WaylandDesktopSession::textFieldEvents() {
    fieldOutput_ += textField_.readAllStandardOutput();
    return QString::fromUtf8(fieldOutput_);
}

QString WaylandDesktopSession::textFieldText() const {
    QFile file(homePath(QStringLiteral("field.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString WaylandDesktopSession::clipboardText() const {
    QProcess paste;
    paste.setProcessEnvironment(clientEnvironment());
    paste.setStandardErrorFile(QProcess::nullDevice());
    paste.start(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")});
    if (!paste.waitForFinished(10000)) {
        paste.kill();
        paste.waitForFinished();
        return {};
    }
    return QString::fromUtf8(paste.readAllStandardOutput());
}

bool WaylandDesktopSession::startTolvan() {
    tolvan_.setProcessEnvironment(clientEnvironment());
    tolvan_.setProcessChannelMode(QProcess::MergedChannels);
    tolvan_.setStandardOutputFile(homePath(QStringLiteral("tolvan.log")), QIODevice::Append);
    tolvan_.start(QStringLiteral(TOLVAN_BINARY), {});
    // Its window too: one that shows later takes the focus from the field the test opens next.
    return tolvan_.waitForStarted(5000) &&
           QTest::qWaitFor(
               [this] { return property(QStringLiteral("IsHotKeyRegistered")).isValid(); },
               kStartCapMs) &&
           QTest::qWaitFor([this] { return hasWindow(QStringLiteral("Tolvan")); }, kStartCapMs);
}

// KWin's window search (what its launcher uses) finds windows by title.
bool WaylandDesktopSession::hasWindow(const QString& title) const {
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
        QString id;
        QString text;
        QString icon;
        int type = 0;
        double relevance = 0;
        QVariantMap properties;
        matches.beginStructure();
        matches >> id >> text >> icon >> type >> relevance >> properties;
        matches.endStructure();
        found = found || text == title;
    }
    matches.endArray();
    return found;
}

QString WaylandDesktopSession::tolvanLog() const {
    QFile file(homePath(QStringLiteral("tolvan.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QVariant WaylandDesktopSession::property(const QString& name) const {
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << kService << name;
    const QDBusMessage reply = call(connection_, get);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return {};
    }
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

bool WaylandDesktopSession::toggleDictationOverBus() {
    const QDBusMessage toggle = QDBusMessage::createMethodCall(kService, kObjectPath, kService,
                                                               QStringLiteral("ToggleDictation"));
    return call(connection_, toggle).type() == QDBusMessage::ReplyMessage;
}

bool WaylandDesktopSession::speak(const QString& soundFile) {
    std::unique_ptr<QProcess> player = microphone_.startPlaying(soundFile);
    return QTest::qWaitFor([&] { return player->state() == QProcess::NotRunning; }, 60000) &&
           player->exitStatus() == QProcess::NormalExit && player->exitCode() == 0;
}

QString WaylandDesktopSession::recordSentence(const QString& name, const QString& sentence) const {
    return makeSpeech(microphone_.directory(), name, sentence);
}

std::vector<HistoryEntry> WaylandDesktopSession::history() const {
    return readHistory(homePath(QStringLiteral("data")));
}

std::optional<QString> WaylandDesktopSession::latestTranscriptText() const {
    const QJsonValue value = readPreferences(homePath(QStringLiteral("config")))
                                 .value(QStringLiteral("latestTranscriptText"));
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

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
