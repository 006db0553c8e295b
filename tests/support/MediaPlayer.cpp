/*
 * Runs mpv as a child process and reaches it in two ways: by signals to its process id and by
 * MPRIS calls over D-Bus. waitUntilOnBus has to succeed before status and waitForStatus can get an
 * answer, because it stores the bus name they address. Both waits share one polling helper that
 * keeps Qt's event loop turning.
 */
#include "MediaPlayer.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTest>

#include <csignal>
#include <functional>

namespace tolvan::testing {

namespace {

// Debian's mpv-mpris; loaded by hand so that no configuration can load it twice.
const QString kMprisPlugin = QStringLiteral("/usr/lib/mpv-mpris/mpris.so");

// Tests the condition before the clock, so one that already holds returns at once. The limit is
// checked only between tries: a condition that itself blocks for up to a second, as a status call
// can, may stretch the wait to about six seconds.
bool waitUntil(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 5000) {
            return false;
        }
        // Unlike a plain sleep, this handles pending Qt events between tries.
        QTest::qWait(20);
    }
    return true;
}

QDBusMessage busCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                          QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
}

} // namespace

MediaPlayer::MediaPlayer(const QString& file, Options options) {
    // Without --no-config the user's own mpv settings could change what a test sees; --loop keeps
    // a short file from ending in the middle of one.
    QStringList arguments{QStringLiteral("--no-config"), QStringLiteral("--no-video"),
                          QStringLiteral("--no-terminal"), QStringLiteral("--loop"), file};
    if (options.speaksMpris) {
        arguments << QStringLiteral("--script=") + kMprisPlugin;
    }
    arguments << (options.sink.isEmpty() ? QStringLiteral("--ao=null")
                                         : QStringLiteral("--audio-device=pulse/") + options.sink);
    if (options.startsPaused) {
        arguments << QStringLiteral("--pause");
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!options.streamProperties.isEmpty()) {
        // The PulseAudio client library in mpv reads its extra stream properties from this
        // variable.
        environment.insert(QStringLiteral("PULSE_PROP"),
                           QString::fromUtf8(options.streamProperties));
    }
    process_.setProcessEnvironment(environment);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.start(QStringLiteral("mpv"), arguments);
    process_.waitForStarted(5000);
}

MediaPlayer::~MediaPlayer() {
    if (process_.state() == QProcess::NotRunning) {
        return;
    }
    // A stopped process does not act on SIGTERM until it is continued, so a frozen player would
    // otherwise sit out the five seconds and be killed.
    thaw();
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished();
    }
}

// Picks the player by process id, not by name, so another MPRIS player on the same bus is passed
// over. A name that vanishes between the calls leaves busName_ empty, and polling goes on.
bool MediaPlayer::waitUntilOnBus(const QDBusConnection& bus) {
    return waitUntil([&] {
        const QDBusMessage names = bus.call(busCall(QStringLiteral("ListNames")));
        for (const QString& name : names.arguments().value(0).toStringList()) {
            if (!name.startsWith(QStringLiteral("org.mpris.MediaPlayer2."))) {
                continue;
            }
            QDBusMessage owner = busCall(QStringLiteral("GetConnectionUnixProcessID"));
            owner << name;
            if (bus.call(owner).arguments().value(0).toLongLong() == pid()) {
                QDBusMessage unique = busCall(QStringLiteral("GetNameOwner"));
                unique << name;
                busName_ = bus.call(unique).arguments().value(0).toString();
                return !busName_.isEmpty();
            }
        }
        return false;
    });
}

QString MediaPlayer::status(const QDBusConnection& bus) const {
    QDBusMessage question = QDBusMessage::createMethodCall(
        busName_, QStringLiteral("/org/mpris/MediaPlayer2"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    question << QStringLiteral("org.mpris.MediaPlayer2.Player") << QStringLiteral("PlaybackStatus");
    // The one second limit keeps a frozen player from blocking the caller for D-Bus's much longer
    // default; the invalid reply then becomes an empty string.
    const QDBusReply<QDBusVariant> answer = bus.call(question, QDBus::Block, 1000);
    return answer.isValid() ? answer.value().variant().toString() : QString();
}

// An empty status, from a player that does not answer, is just another mismatch and is asked
// again.
bool MediaPlayer::waitForStatus(const QDBusConnection& bus, const QString& wanted) const {
    return waitUntil([&] { return status(bus) == wanted; });
}

void MediaPlayer::freeze() {
    ::kill(static_cast<pid_t>(pid()), SIGSTOP);
}

void MediaPlayer::thaw() {
    ::kill(static_cast<pid_t>(pid()), SIGCONT);
}

} // namespace tolvan::testing
