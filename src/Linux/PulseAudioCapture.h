#pragma once

#include "Linux/PulseConnection.h"
#include "Linux/TapBlockAssembler.h"
#include "Services/PlatformAudioEngine.h"

#include <pulse/channelmap.h>

#include <optional>
#include <string>

struct pa_stream;

namespace tolvan {

// Capture from the chosen source, or the sound server's default one, in the source's own rate and
// channel count, as 32-bit float. The tap runs on the connection's mainloop thread.
class PulseAudioCapture final : public PlatformAudioEngine {
public:
    PulseAudioCapture() = default;
    ~PulseAudioCapture() override;

    // A default source that only mirrors an output (a monitor) is not a microphone: missing.
    AudioInput inputFormat(const QString& preferred) override;
    void installTap(uint32_t frames, const AudioFormat& format, TapBlock block) override;
    void removeTap() override;
    std::optional<QString> start() override;
    void stop() override;

private:
    void readAvailable();
    void closeStream();

    PulseConnection connection_;
    pa_stream* stream_ = nullptr;
    // The source that inputFormat() described, recorded from at start.
    std::string sourceName_;
    pa_channel_map sourceChannels_{};
    uint32_t tapFrames_ = 0;
    AudioFormat tapFormat_;
    std::optional<TapBlockAssembler> tap_;
};

} // namespace tolvan
