#pragma once

#include "Services/PlatformPlayback.h"

namespace tolvan {

// Leaves the desktop's media alone: for recorders that must never pause anything.
class NothingPlaying final : public PlatformPlayback {
public:
    bool pauseOtherPlayback() override { return false; }
    void resumePausedPlayback() override {}
};

} // namespace tolvan
