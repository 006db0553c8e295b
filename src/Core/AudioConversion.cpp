/*
 * Resamples interleaved audio to mono with libsamplerate, one buffer per call. Each conversion
 * mixes its input down onto the converter's pending samples, runs the filter over them and removes
 * what the filter consumed. Pending samples and filter state carry over between calls, so the
 * buffers of one stream must go through the same converter in order. A call marked as end of
 * stream closes the converter for good.
 */
#include "Core/AudioConversion.h"

#include "Core/FiniteSamples.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

namespace tolvan {

namespace {

// The cheapest converter that still low-passes before decimating; the linear and hold converters
// fold everything above 8 kHz back into the speech band.
constexpr int kConverterType = SRC_SINC_FASTEST;

bool isUsableRate(double rate) {
    return std::isfinite(rate) && rate > 0.0;
}

bool sameFormat(const AudioFormat& a, const AudioFormat& b) {
    return a.sampleRate == b.sampleRate && a.channelCount == b.channelCount;
}

// Appends behind whatever is already in mono. The frame count is rounded down, so samples of an
// incomplete last frame are left out.
void appendMono(const AudioBuffer& input, std::vector<float>& mono) {
    const uint32_t channels = input.format.channelCount;
    const uint32_t frames = input.frameLength();
    const size_t start = mono.size();
    mono.resize(start + frames);
    // One non-finite sample would poison the filter's state and with it the rest of the take.
    if (channels == 1) {
        std::transform(input.samples.begin(), input.samples.begin() + frames, mono.begin() + start,
                       finiteOrSilence);
        return;
    }
    // Channels are averaged, not summed, which keeps the level in range: a stereo frame of 0.5 and
    // 0.3 becomes 0.4.
    const float scale = 1.0f / static_cast<float>(channels);
    for (uint32_t f = 0; f < frames; ++f) {
        const float* frame = input.samples.data() + static_cast<size_t>(f) * channels;
        float sum = 0.0f;
        for (uint32_t c = 0; c < channels; ++c) {
            sum += finiteOrSilence(frame[c]);
        }
        // Finite samples can still add up to infinity.
        mono[start + f] = finiteOrSilence(sum * scale);
    }
}

} // namespace

std::unique_ptr<SampleRateConverter> SampleRateConverter::create(const AudioFormat& input,
                                                                 const AudioFormat& output) {
    // Both rates are checked before the division, so the ratio never comes from a zero, negative
    // or non-finite rate.
    if (input.channelCount == 0 || output.channelCount != 1 || !isUsableRate(input.sampleRate) ||
        !isUsableRate(output.sampleRate) ||
        !src_is_valid_ratio(output.sampleRate / input.sampleRate)) {
        return nullptr;
    }
    int error = 0;
    // One channel is enough, because the input is mixed down before it reaches the filter.
    SRC_STATE* state = src_new(kConverterType, 1, &error);
    if (state == nullptr) {
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it. From here on the object
    // owns the state and frees it in its destructor.
    return std::unique_ptr<SampleRateConverter>(new SampleRateConverter(input, output, state));
}

SampleRateConverter::SampleRateConverter(const AudioFormat& input, const AudioFormat& output,
                                         SRC_STATE_tag* state)
    : input_(input)
    , output_(output)
    , state_(state) {}

SampleRateConverter::~SampleRateConverter() {
    src_delete(state_);
}

uint32_t outputFrameCapacity(double ratio, uint32_t frames, uint32_t extraFrames) {
    const double wanted = ratio * static_cast<double>(frames) + static_cast<double>(extraFrames);
    // Converting an out-of-range double to an integer is undefined, so this check must come before
    // the cast. The limit is 2^32 because a fraction above the largest uint32_t still truncates
    // into range. For example, a ratio of 0.5 with 480 frames and 16 extra gives 256.
    if (!std::isfinite(wanted) ||
        wanted >= static_cast<double>(std::numeric_limits<uint32_t>::max()) + 1.0) {
        std::abort();
    }
    return static_cast<uint32_t>(std::max(wanted, 1.0));
}

std::optional<AudioBuffer> convertBuffer(const AudioBuffer& input, SampleRateConverter& converter,
                                         const AudioFormat& outputFormat,
                                         ConverterInputStatus terminalStatus,
                                         uint32_t extraFrames) {
    const double ratio = outputFormat.sampleRate / input.format.sampleRate;
    const uint32_t capacity = outputFrameCapacity(ratio, input.frameLength(), extraFrames);

    AudioBuffer output{outputFormat, {}};
    try {
        output.samples.resize(static_cast<size_t>(capacity) * outputFormat.channelCount);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }

    // The converter only understands the formats it was built for.
    if (!sameFormat(input.format, converter.input_) ||
        !sameFormat(outputFormat, converter.output_)) {
        return std::nullopt;
    }
    // An ended converter returns an empty buffer, not nullopt, so callers can tell a finished
    // stream from a failure.
    if (converter.ended_) {
        output.samples.clear();
        return output;
    }

    // New samples go behind those left by earlier calls, which keeps the stream in order.
    std::vector<float>& pending = converter.pendingInput_;
    appendMono(input, pending);
    const bool endOfStream = terminalStatus == ConverterInputStatus::endOfStream;

    // One run converts until the input is used up or the output is full; input left over then
    // stays pending for the next call.
    SRC_DATA data{};
    data.data_in = pending.data();
    data.input_frames = static_cast<long>(pending.size());
    data.data_out = output.samples.data();
    data.output_frames = static_cast<long>(capacity);
    data.end_of_input = endOfStream ? 1 : 0;
    data.src_ratio = ratio;
    if (src_process(converter.state_, &data) != 0) {
        return std::nullopt;
    }

    // At the end of the stream, input that did not fit is discarded, so extraFrames must leave
    // room for the pending samples and the filter's tail.
    if (endOfStream) {
        converter.ended_ = true;
        pending.clear();
    } else {
        // Only consumed samples go: if 470 of 480 were used, the last 10 lead the next call's
        // input.
        pending.erase(pending.begin(), pending.begin() + data.input_frames_used);
    }
    // Cuts the buffer from its capacity to the frames really produced. The output is mono, so
    // frames and samples are the same count.
    output.samples.resize(static_cast<size_t>(data.output_frames_gen));
    return output;
}

} // namespace tolvan
