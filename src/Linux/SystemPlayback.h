#pragma once

#include "Linux/MprisPlayers.h"
#include "Services/PlatformPlayback.h"

#include <QDBusConnection>
#include <QStringList>

namespace tolvan {

// Asks the sound server whether another application plays media, and if so pauses the media
// players on the session bus that play, remembering which. Both steps are synchronous on the
// calling thread but bounded: the sound server gets 500 ms, each round of questions to the
// players 500 ms. Without a sound server or a session bus nothing is paused.
class SystemPlayback final : public PlatformPlayback {
public:
    explicit SystemPlayback(QDBusConnection sessionBus);

    bool pauseOtherPlayback() override;
    void resumePausedPlayback() override;

private:
    MprisPlayers players_;
    // Unique bus names of the players the last pause paused.
    QStringList pausedPlayers_;
};

} // namespace tolvan
