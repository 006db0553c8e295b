#pragma once

namespace tolvan {

// Media that other applications play, paused for the length of a take. Only what the pause
// paused is resumed, and only while it is still paused: media the user started again by hand
// in the meantime keeps playing.
class PlatformPlayback {
public:
    virtual ~PlatformPlayback() = default;

    // Pauses the media players that play now when another application's sound is media worth
    // pausing; this process's own sound never counts. True when something was paused.
    virtual bool pauseOtherPlayback() = 0;
    // Plays again what the last pause paused and what is still paused, then forgets it.
    virtual void resumePausedPlayback() = 0;
};

} // namespace tolvan
