#pragma once

#include "Core/AudioConversion.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tolvan {

// One take's receiver for the input tap: converts each tap block to 16 kHz mono, keeps the
// samples and the latest level, and passes every converted chunk on. `append` runs on the audio
// thread; `drain` and `latestLevel` on the main thread.
class AudioTapSink {
public:
    using ChunkCallback = std::function<void(const std::vector<float>&)>;

    AudioTapSink(std::unique_ptr<SampleRateConverter> converter, AudioFormat targetFormat,
                 ChunkCallback onChunk);

    void append(const AudioBuffer& buffer);
    // Takes every sample so far and empties the store.
    std::vector<float> drain();
    // 0…1, from the most recent block that gave samples.
    float latestLevel() const;

private:
    // 30 s at 16 kHz, so that appends on the audio thread rarely reallocate.
    static constexpr size_t kReservedSamples = 480000;

    std::unique_ptr<SampleRateConverter> converter_;
    AudioFormat targetFormat_;
    ChunkCallback onChunk_;
    mutable std::mutex lock_;
    std::vector<float> samples_;
    float latestLevel_ = 0.0f;
};

} // namespace tolvan
