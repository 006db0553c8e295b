#pragma once

#include <QDBusConnection>
#include <QStringList>

#include <chrono>

namespace tolvan {

// The media players on a session bus that take commands over MPRIS. Players are asked in
// parallel and each question waits at most `timeout`, so a hung player holds the caller up
// briefly and never stops the others from being paused or played; commands are sent without
// waiting for an answer. Calls block the calling thread; a bus that is not connected answers
// nothing at once.
class MprisPlayers {
public:
    MprisPlayers(QDBusConnection bus, std::chrono::milliseconds timeout);

    // Asks every player that plays now to pause; the unique bus names of those asked.
    QStringList pausePlaying();
    // Asks those of `players` that are paused now to play.
    void playPaused(const QStringList& players);

private:
    QStringList playerNames();
    // The players among `names` whose status is `status`, by their unique bus names.
    QStringList playersWithStatus(const QStringList& names, const QString& status);
    void send(const QString& player, const QString& command);

    QDBusConnection bus_;
    int timeoutMs_;
};

} // namespace tolvan
