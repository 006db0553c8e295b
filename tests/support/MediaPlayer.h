#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QProcess>
#include <QString>

namespace tolvan::testing {

// A real media player (mpv) looping a sound file, reachable over MPRIS on the session bus when
// asked to be. Stopped by its process id when the object goes.
class MediaPlayer {
public:
    struct Options {
        // A sink of the sound server; empty: the sound goes nowhere and the server never sees it.
        QString sink = {};
        bool startsPaused = false;
        bool speaksMpris = true;
        // Extra stream properties for the sound server ("media.role=event").
        QByteArray streamProperties = {};
    };

    MediaPlayer(const QString& file, Options options);
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    qint64 pid() const { return process_.processId(); }
    // Waits until the player is on the bus; false after five seconds.
    bool waitUntilOnBus(const QDBusConnection& bus);
    // Its MPRIS playback status ("Playing", "Paused", "Stopped"), asked on `bus`; empty when it
    // does not answer.
    QString status(const QDBusConnection& bus) const;
    // Waits up to five seconds for the status; true once it is reached.
    bool waitForStatus(const QDBusConnection& bus, const QString& status) const;
    // Freezes the process: it keeps its bus name but answers nothing until thawed.
    void freeze();
    void thaw();

private:
    QProcess process_;
    // The unique bus name of its MPRIS connection.
    QString busName_;
};

} // namespace tolvan::testing
