#pragma once

#include "Services/PlatformMicrophoneAccess.h"

namespace tolvan {

// The sound server decides: recording is possible when it answers and has a default capture
// source. There is no per-app microphone prompt to ask.
class PulseMicrophoneAccess final : public PlatformMicrophoneAccess {
public:
    QCoro::Task<bool> mayRecord() override;
};

} // namespace tolvan
