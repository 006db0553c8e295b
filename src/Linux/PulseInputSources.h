#pragma once

#include "Services/PlatformInputSources.h"

namespace tolvan {

// The sound server (PulseAudio, or PipeWire through its PulseAudio interface) decides: recording
// is possible when it answers and has a default capture source. There is no per-app microphone
// prompt to ask.
class PulseInputSources final : public PlatformInputSources {
public:
    QCoro::Task<MicrophoneCheck> check() override;
};

} // namespace tolvan
