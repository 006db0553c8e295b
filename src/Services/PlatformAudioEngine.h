#pragma once

#include "Core/AudioConversion.h"

#include <QString>

#include <functional>
#include <optional>

namespace tolvan {

// What a take records from: the input's own rate and channel count (0 channels when there is no
// input or no sound server to ask), and whether the preferred input was missing so that the
// default stands in.
struct AudioInput {
    AudioFormat format;
    bool preferredMissing = false;
};

// The sound system's capture side: the chosen or default input, a tap on it and the running stream.
// All calls come from one thread at a time (the controller's executor); the tap block runs on
// the engine's own thread.
class PlatformAudioEngine {
public:
    using TapBlock = std::function<void(const AudioBuffer&)>;

    virtual ~PlatformAudioEngine() = default;

    // The input named `preferred` when it is connected, else the default (empty: the default);
    // start() records from it.
    virtual AudioInput inputFormat(const QString& preferred) = 0;
    // Replaces any tap: from the next start on, `block` gets interleaved blocks of exactly
    // `frames` frames in `format`, on the engine's thread.
    virtual void installTap(uint32_t frames, const AudioFormat& format, TapBlock block) = 0;
    // After it returns, the tap block is no longer running and is never called again.
    virtual void removeTap() = 0;
    // Starts capturing (nothing happens when already started); the sound system's own error
    // text when it refuses.
    virtual std::optional<QString> start() = 0;
    virtual void stop() = 0;
};

} // namespace tolvan
