#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct SRC_STATE_tag;

namespace tolvan {

struct AudioFormat {
    double sampleRate = 0.0;
    uint32_t channelCount = 0;
};

// Interleaved 32-bit float frames in a given format.
struct AudioBuffer {
    AudioFormat format;
    std::vector<float> samples;

    uint32_t frameLength() const {
        return format.channelCount == 0
                   ? 0
                   : static_cast<uint32_t>(samples.size() / format.channelCount);
    }
};

// What the converter is told once the one buffer of a call has been handed over.
enum class ConverterInputStatus { haveData = 0, noDataNow = 1, endOfStream = 2 };

// A streaming sample-rate converter to mono that keeps its filter state between calls.
class SampleRateConverter {
public:
    // Nothing when the formats are unusable or the converter cannot be built.
    static std::unique_ptr<SampleRateConverter> create(const AudioFormat& input,
                                                       const AudioFormat& output);
    ~SampleRateConverter();
    SampleRateConverter(const SampleRateConverter&) = delete;
    SampleRateConverter& operator=(const SampleRateConverter&) = delete;

    const AudioFormat& inputFormat() const { return input_; }
    const AudioFormat& outputFormat() const { return output_; }

private:
    friend std::optional<AudioBuffer> convertBuffer(const AudioBuffer&, SampleRateConverter&,
                                                    const AudioFormat&, ConverterInputStatus,
                                                    uint32_t);
    SampleRateConverter(const AudioFormat& input, const AudioFormat& output, SRC_STATE_tag* state);

    AudioFormat input_;
    AudioFormat output_;
    SRC_STATE_tag* state_;
    // Mono frames already handed over that did not fit into an earlier call's output.
    std::vector<float> pendingInput_;
    bool ended_ = false;
};

// Output frames to allocate for `frames` input frames at `ratio` (output ÷ input rate), truncated.
// A capacity that is not a finite uint32 is a programming error and aborts.
uint32_t outputFrameCapacity(double ratio, uint32_t frames, uint32_t extraFrames);

// Converts one buffer; nothing when the output cannot be allocated or the converter fails.
// With `noDataNow` (or `haveData`) the converter keeps what it holds for the next call;
// `endOfStream` flushes its tail into this output and ends it: later calls produce no frames.
std::optional<AudioBuffer> convertBuffer(const AudioBuffer& input, SampleRateConverter& converter,
                                         const AudioFormat& outputFormat,
                                         ConverterInputStatus terminalStatus, uint32_t extraFrames);

} // namespace tolvan
