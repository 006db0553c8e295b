#include "Services/AudioTapSink.h"

#include "Core/FiniteSamples.h"

#include <algorithm>
#include <cmath>

namespace tolvan {

namespace {

// The converter may hold a few frames back for the next block; the tap never ends the stream.
constexpr uint32_t kExtraFrames = 8;
// Speech rarely goes above an RMS of 1/24, so that already shows as full scale.
constexpr float kLevelGain = 24.0f;

// A non-finite sample counts as silence, so one glitch cannot stick the meter at NaN.
float rootMeanSquare(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float sample : samples) {
        const double value = finiteOrSilence(sample);
        sum += value * value;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

} // namespace

AudioTapSink::AudioTapSink(std::unique_ptr<SampleRateConverter> converter, AudioFormat targetFormat,
                           ChunkCallback onChunk)
    : converter_(std::move(converter))
    , targetFormat_(targetFormat)
    , onChunk_(std::move(onChunk)) {
    samples_.reserve(kReservedSamples);
}

void AudioTapSink::append(const AudioBuffer& buffer) {
    std::optional<AudioBuffer> output = convertBuffer(
        buffer, *converter_, targetFormat_, ConverterInputStatus::noDataNow, kExtraFrames);
    if (!output || output->frameLength() == 0) {
        return;
    }
    const float rms = rootMeanSquare(output->samples);
    std::vector<float> chunk = std::move(output->samples);
    {
        std::lock_guard guard(lock_);
        samples_.insert(samples_.end(), chunk.begin(), chunk.end());
        latestLevel_ = std::min(rms * kLevelGain, 1.0f);
    }
    if (onChunk_) {
        onChunk_(chunk);
    }
}

std::vector<float> AudioTapSink::drain() {
    std::lock_guard guard(lock_);
    std::vector<float> taken(samples_);
    samples_.clear();
    return taken;
}

float AudioTapSink::latestLevel() const {
    std::lock_guard guard(lock_);
    return latestLevel_;
}

} // namespace tolvan
