/*
 * Pauses the media players that are playing and later resumes them, over D-Bus. pausePlaying()
 * finds players by their bus name, asks for their status and returns those it told to pause. The
 * caller keeps that list and hands it to playPaused(), which asks again and resumes just the ones
 * still paused, so a player stopped or restarted by the user meanwhile is left alone. Status
 * questions are waited for, commands are not.
 */
#include "Linux/MprisPlayers.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>

#include <vector>

namespace tolvan {

namespace {

const QString kNamePrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Takes its own copy of the message, so a freshly made one can be passed straight in.
QDBusMessage withoutAutoStart(QDBusMessage message) {
    // Asking must never launch a player that is not running.
    message.setAutoStartService(false);
    return message;
}

} // namespace

MprisPlayers::MprisPlayers(QDBusConnection bus, std::chrono::milliseconds timeout)
    : bus_(std::move(bus))
    , timeoutMs_(static_cast<int>(timeout.count())) {}

QStringList MprisPlayers::pausePlaying() {
    const QStringList playing = playersWithStatus(playerNames(), QStringLiteral("Playing"));
    for (const QString& player : playing) {
        send(player, QStringLiteral("Pause"));
    }
    return playing;
}

void MprisPlayers::playPaused(const QStringList& players) {
    for (const QString& player : playersWithStatus(players, QStringLiteral("Paused"))) {
        send(player, QStringLiteral("Play"));
    }
}

QStringList MprisPlayers::playerNames() {
    const QDBusMessage reply =
        bus_.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                 QStringLiteral("/org/freedesktop/DBus"),
                                                 QStringLiteral("org.freedesktop.DBus"),
                                                 QStringLiteral("ListNames")),
                  QDBus::Block, timeoutMs_);
    // An error or a timeout reads as no players, so nothing gets paused.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    QStringList players;
    for (const QString& name : reply.arguments().constFirst().toStringList()) {
        if (name.startsWith(kNamePrefix)) {
            players << name;
        }
    }
    return players;
}

QStringList MprisPlayers::playersWithStatus(const QStringList& names, const QString& status) {
    // All questions are sent before the first wait; asking one by one would add up the delays of
    // slow players.
    std::vector<QDBusPendingCall> questions;
    for (const QString& name : names) {
        QDBusMessage question = QDBusMessage::createMethodCall(
            name, kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        question << kPlayerInterface << QStringLiteral("PlaybackStatus");
        questions.push_back(bus_.asyncCall(withoutAutoStart(question), timeoutMs_));
    }
    QStringList players;
    for (QDBusPendingCall& question : questions) {
        // Each has its own timeout and all run at once, so the whole wait stays that short.
        question.waitForFinished();
        const QDBusMessage answer = question.reply();
        // The answer comes from the player's unique name, which a later player cannot take.
        if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty() &&
            answer.arguments().constFirst().value<QDBusVariant>().variant().toString() == status) {
            // The result holds unique names such as ":1.42", not the names passed in. If that
            // player quits, its name is not reused, so a later resume cannot reach a different
            // one.
            players << answer.service();
        }
    }
    // A player known by several names is asked once.
    players.removeDuplicates();
    return players;
}

void MprisPlayers::send(const QString& player, const QString& command) {
    // Sent without waiting for an answer, so a command the player refuses goes unnoticed here.
    bus_.send(withoutAutoStart(
        QDBusMessage::createMethodCall(player, kObjectPath, kPlayerInterface, command)));
}

} // namespace tolvan
