/*
 * Checks the conversion of interleaved float audio to 16 kHz mono. Most tests make a sine, cut it
 * into blocks, feed these to one converter without ending the stream, and then end it with an
 * empty buffer to collect the tail. Converting the same audio in a single call gives the reference
 * to compare with. The converter carries state from call to call, so each stream needs its own
 * converter, and ending it must come last. Tables of cases cover the capacity arithmetic, samples
 * that are not finite and formats that must be refused.
 */
#include "Core/AudioConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace tolvan {
namespace {

const AudioFormat kStereo48k{48000.0, 2};
const AudioFormat kMono48k{48000.0, 1};
const AudioFormat kTarget{16000.0, 1};
// A third of 2048 is 682 2/3, so block boundaries do not fall on whole output frames and the
// converter has to carry a remainder from block to block.
constexpr uint32_t kBlock = 2048;

// `frames` frames of a sine, the same value in every channel.
AudioBuffer sine(const AudioFormat& format, size_t frames, double hz, float amplitude) {
    AudioBuffer buffer{format, {}};
    for (size_t f = 0; f < frames; ++f) {
        const auto value =
            amplitude *
            static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * f / format.sampleRate));
        // Samples are interleaved: each frame adds one copy per channel, so frame f starts at
        // index f * channelCount.
        buffer.samples.insert(buffer.samples.end(), format.channelCount, value);
    }
    return buffer;
}

// Cuts the audio into buffers of `frames` frames; the last one holds what is left, so 48000 frames
// in blocks of 2048 give 23 full blocks and one of 896. Empty audio gives no blocks. `frames` and
// the channel count must not be zero, or the loop would not advance.
std::vector<AudioBuffer> blocks(const AudioBuffer& whole, uint32_t frames) {
    std::vector<AudioBuffer> out;
    // Counted in samples, not frames, so that a cut never falls between the channels of one frame.
    const size_t step = static_cast<size_t>(frames) * whole.format.channelCount;
    for (size_t i = 0; i < whole.samples.size(); i += step) {
        const size_t end = std::min(i + step, whole.samples.size());
        out.push_back({whole.format, {whole.samples.begin() + i, whole.samples.begin() + end}});
    }
    return out;
}

// Converts block by block without ever ending the stream, as the live tap does.
std::vector<float> stream(SampleRateConverter& converter, const AudioBuffer& whole,
                          uint32_t extraFrames) {
    std::vector<float> out;
    for (const AudioBuffer& block : blocks(whole, kBlock)) {
        const auto converted =
            convertBuffer(block, converter, kTarget, ConverterInputStatus::noDataNow, extraFrames);
        EXPECT_TRUE(converted.has_value());
        if (converted) {
            // The ratio is written out as 1/3, so the input must be at 48 kHz for this bound to be
            // the right one.
            EXPECT_LE(converted->frameLength(),
                      outputFrameCapacity(1.0 / 3.0, block.frameLength(), extraFrames));
            out.insert(out.end(), converted->samples.begin(), converted->samples.end());
        }
    }
    return out;
}

// Ends the stream with an empty buffer and room for the whole tail.
std::vector<float> flush(SampleRateConverter& converter, const AudioFormat& inputFormat) {
    // An empty buffer scales to zero frames, so the 4096 extra frames are the entire capacity of
    // this call.
    const auto tail = convertBuffer(AudioBuffer{inputFormat, {}}, converter, kTarget,
                                    ConverterInputStatus::endOfStream, 4096);
    // EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
    // function that has a result. A failed conversion is recorded and the caller gets an empty
    // vector.
    EXPECT_TRUE(tail.has_value());
    return tail ? tail->samples : std::vector<float>{};
}

std::unique_ptr<SampleRateConverter> converterFrom(const AudioFormat& input) {
    auto converter = SampleRateConverter::create(input, kTarget);
    EXPECT_NE(converter, nullptr);
    return converter;
}

// The reference for the streaming tests: a fresh converter gets all the input and the end of the
// stream in one call, so no state has to survive between calls. The 4096 extra frames leave room
// for the tail after the scaled length.
std::vector<float> oneShot(const AudioBuffer& whole) {
    auto converter = converterFrom(whole.format);
    const auto converted =
        convertBuffer(whole, *converter, kTarget, ConverterInputStatus::endOfStream, 4096);
    EXPECT_TRUE(converted.has_value());
    return converted ? converted->samples : std::vector<float>{};
}

// Compares only as far as the shorter vector reaches, and gives 0 when either is empty. Callers
// therefore have to check the sizes themselves, or a truncated output would pass.
float maxDifference(const std::vector<float>& a, const std::vector<float>& b) {
    float worst = 0.0f;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        worst = std::max(worst, std::abs(a[i] - b[i]));
    }
    return worst;
}

struct CapacityCase {
    double ratio;
    uint32_t frames;
    uint32_t extraFrames;
    uint32_t expected;
};

class OutputFrameCapacity : public testing::TestWithParam<CapacityCase> {};

// For 2048 frames from 48 kHz to 16 kHz the scaled length is 682.67, and with 8 extra frames the
// capacity is 690, not 691. Results below one frame, such as 2 frames at a third, are raised to 1.
TEST_P(OutputFrameCapacity, TruncatesTheScaledLengthWithAFloorOfOne) {
    const CapacityCase& c = GetParam();
    EXPECT_EQ(outputFrameCapacity(c.ratio, c.frames, c.extraFrames), c.expected);
}

constexpr uint32_t kMaxFrames = std::numeric_limits<uint32_t>::max();

// The last case is the largest count that still fits in 32 bits; it must come through unchanged,
// without wrapping.
INSTANTIATE_TEST_SUITE_P(
    AudioConversion, OutputFrameCapacity,
    testing::Values(CapacityCase{16000.0 / 48000.0, 2048, 8, 690},
                    CapacityCase{16000.0 / 44100.0, 2048, 8, 751}, CapacityCase{0.5, 5, 0, 2},
                    CapacityCase{16000.0 / 48000.0, 2, 0, 1},
                    CapacityCase{16000.0 / 48000.0, 0, 0, 1}, CapacityCase{0.0, 2048, 0, 1},
                    CapacityCase{3.0, 100, 8, 308}, CapacityCase{1.0, kMaxFrames, 0, kMaxFrames}));

// The fatal calls run in a child process, and the empty pattern accepts any message. In the last
// call the scaled length already is the largest 32-bit count, so a single extra frame goes past
// it.
TEST(AudioConversionDeathTest, CapacityOutsideTheFrameCountRangeIsFatal) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_DEATH(outputFrameCapacity(nan, 2048, 8), "");
    EXPECT_DEATH(outputFrameCapacity(inf, 2048, 8), "");
    EXPECT_DEATH(outputFrameCapacity(1.0, kMaxFrames, 1), "");
}

// Two seconds of stereo input, 96000 frames, must become about 32000 mono frames with the pitch,
// amplitude and phase of the source.
TEST(AudioConversion, StereoSineStreamsToSixteenKilohertzMono) {
    const AudioBuffer input = sine(kStereo48k, 96000, 1000.0, 0.5f);
    auto converter = converterFrom(kStereo48k);

    std::vector<float> out = stream(*converter, input, 8);
    const std::vector<float> tail = flush(*converter, kStereo48k);
    out.insert(out.end(), tail.begin(), tail.end());

    EXPECT_NEAR(static_cast<double>(out.size()), 32000.0, 3.0);
    // Project the steady middle second onto 1 kHz: amplitude and phase match the input sine.
    double inPhase = 0.0;
    double quadrature = 0.0;
    int crossings = 0;
    // Half a second is skipped at each end to stay clear of the filter's start and tail. The 16000
    // samples left hold exactly 1000 periods of 16 samples, so the sums below have no partial
    // period to distort them.
    for (size_t i = 8000; i < 24000; ++i) {
        const double angle = 2.0 * std::numbers::pi * 1000.0 * static_cast<double>(i) / 16000.0;
        inPhase += out[i] * std::sin(angle);
        quadrature += out[i] * std::cos(angle);
        // Counts rising zero crossings, one per period. Reading `i - 1` is fine because the loop
        // starts at 8000.
        crossings += out[i - 1] < 0.0f && out[i] >= 0.0f;
    }
    // Over whole periods the square of a sine averages 1/2, so an amplitude of 0.5 sums to 4000,
    // and 2 * 4000 / 16000 gives 0.5 back.
    EXPECT_NEAR(2.0 * inPhase / 16000.0, 0.5, 0.01);
    // Catches delay: output late by a single sample would be turned by 22.5 degrees and give a
    // magnitude of about 0.19 here.
    EXPECT_NEAR(2.0 * quadrature / 16000.0, 0.0, 0.01);
    EXPECT_NEAR(crossings, 1000, 1);
}

// A converter that started afresh with each block would leave a jump at every boundary. The
// streamed output must match the single call in length and, within 1e-5, in every sample.
TEST(AudioConversion, StreamingKeepsFilterStateBetweenBuffers) {
    const AudioBuffer input = sine(kStereo48k, 48000, 440.0, 0.7f);
    auto converter = converterFrom(kStereo48k);

    std::vector<float> streamed = stream(*converter, input, 8);
    const std::vector<float> tail = flush(*converter, kStereo48k);
    streamed.insert(streamed.end(), tail.begin(), tail.end());

    const std::vector<float> whole = oneShot(input);
    EXPECT_EQ(streamed.size(), whole.size());
    EXPECT_LT(maxDifference(streamed, whole), 1e-5f);
}

TEST(AudioConversion, InputThatDoesNotFitTheOutputWaitsForTheNextCall) {
    // Without extra frames the truncated capacity falls behind the converter, so its input backs
    // up; nothing may be lost once the stream ends.
    const AudioBuffer input = sine(kMono48k, 48000 * 8, 300.0, 0.5f);
    auto converter = converterFrom(kMono48k);

    // A full block is worth 682 2/3 output frames but has room for only 682. Over the 187 full
    // blocks of this input the missing two thirds add up to about 125 frames held back.
    std::vector<float> streamed = stream(*converter, input, 0);
    const size_t beforeFlush = streamed.size();
    const std::vector<float> tail = flush(*converter, kMono48k);
    streamed.insert(streamed.end(), tail.begin(), tail.end());

    // The flush must bring out more than 100 frames, which shows that a backlog really built up
    // and that the comparison below covers it.
    EXPECT_LT(beforeFlush + 100, streamed.size());
    const std::vector<float> whole = oneShot(input);
    EXPECT_EQ(streamed.size(), whole.size());
    EXPECT_LT(maxDifference(streamed, whole), 1e-5f);
}

TEST(AudioConversion, EndOfStreamFlushesTheTailAndEndsTheConverter) {
    const AudioBuffer input = sine(kMono48k, 3 * kBlock, 500.0, 0.5f);
    auto converter = converterFrom(kMono48k);

    const size_t streamed = stream(*converter, input, 8).size();
    // With an empty buffer the capacity is just the 64 extra frames, enough for the filter's tail
    // when nothing else is backed up.
    const auto tail = convertBuffer(AudioBuffer{kMono48k, {}}, *converter, kTarget,
                                    ConverterInputStatus::endOfStream, 64);
    ASSERT_TRUE(tail.has_value());
    EXPECT_GT(tail->frameLength(), 0u);
    // 3 * 2048 input frames at a third are 2048 output frames, counting both the streamed part and
    // the tail.
    EXPECT_NEAR(static_cast<double>(streamed + tail->frameLength()), 2048.0, 2.0);

    // An ended converter does not begin a new stream: further input is accepted without an error
    // but gives no frames.
    const auto afterEnd =
        convertBuffer(input, *converter, kTarget, ConverterInputStatus::noDataNow, 8);
    ASSERT_TRUE(afterEnd.has_value());
    EXPECT_EQ(afterEnd->frameLength(), 0u);
}

// The capacity is a hard limit even when the stream ends. The tail is longer than the 2 frames
// allowed here, so exactly 2 come out.
TEST(AudioConversion, EndOfStreamTailIsCutAtTheCapacity) {
    const AudioBuffer input = sine(kMono48k, 3 * kBlock, 500.0, 0.5f);
    auto converter = converterFrom(kMono48k);
    stream(*converter, input, 8);

    const auto tail = convertBuffer(AudioBuffer{kMono48k, {}}, *converter, kTarget,
                                    ConverterInputStatus::endOfStream, 2);
    ASSERT_TRUE(tail.has_value());
    EXPECT_EQ(tail->frameLength(), 2u);
}

// Two stereo signals with known averages show the downmix: x and -x average to 0, and x and 0
// average to x / 2.
TEST(AudioConversion, ChannelsAreAveragedBeforeConversion) {
    const AudioBuffer left = sine(kMono48k, 4 * kBlock, 800.0, 0.6f);
    AudioBuffer opposite{kStereo48k, {}};
    AudioBuffer leftOnly{kStereo48k, {}};
    AudioBuffer halfMono{kMono48k, {}};
    for (float x : left.samples) {
        opposite.samples.insert(opposite.samples.end(), {x, -x});
        leftOnly.samples.insert(leftOnly.samples.end(), {x, 0.0f});
        halfMono.samples.push_back(x * 0.5f);
    }

    auto cancelled = converterFrom(kStereo48k);
    const std::vector<float> silent = stream(*cancelled, opposite, 8);
    ASSERT_FALSE(silent.empty());
    // Exactly zero, with no tolerance: the channels cancel before the filter, which then sees only
    // zeros.
    EXPECT_EQ(maxDifference(silent, std::vector<float>(silent.size(), 0.0f)), 0.0f);

    auto stereo = converterFrom(kStereo48k);
    auto mono = converterFrom(kMono48k);
    // Halving these floats is exact, so both converters get identical mono samples and their
    // outputs can be compared for equality.
    EXPECT_EQ(stream(*stereo, leftOnly, 8), stream(*mono, halfMono, 8));
}

struct NonFiniteCase {
    const char* name;
    AudioFormat format;
    // Written into every channel of one frame; where channels add up past the float range, the
    // sum is not finite either.
    float value;
};

class AudioConversionNonFinite : public testing::TestWithParam<NonFiniteCase> {};

// Converted as if the frame were silent: one bad sample must not poison the filter and with it
// everything after.
TEST_P(AudioConversionNonFinite, FrameIsConvertedAsSilence) {
    const NonFiniteCase& c = GetParam();
    AudioBuffer poisoned = sine(c.format, 48000, 440.0, 0.5f);
    AudioBuffer silenced = poisoned;
    // Well inside the stream, in the tenth block, so that many blocks follow in which a damaged
    // filter state would show.
    const size_t frame = 20000;
    for (uint32_t channel = 0; channel < c.format.channelCount; ++channel) {
        poisoned.samples[frame * c.format.channelCount + channel] = c.value;
        silenced.samples[frame * c.format.channelCount + channel] = 0.0f;
    }

    auto converter = converterFrom(c.format);
    std::vector<float> out = stream(*converter, poisoned, 8);
    const std::vector<float> tail = flush(*converter, c.format);
    out.insert(out.end(), tail.begin(), tail.end());

    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return std::isfinite(v); }));
    // Compared without tolerance, over the whole stream. As NaN is unequal even to itself, one
    // left in the output would fail this too.
    EXPECT_EQ(out, oneShot(silenced));
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// In the last case each channel is finite by itself; only their sum becomes infinite. A check of
// the single samples would therefore miss it, and the mixed value has to be checked.
INSTANTIATE_TEST_SUITE_P(AudioConversion, AudioConversionNonFinite,
                         testing::Values(NonFiniteCase{"monoNaN", kMono48k, kNaN},
                                         NonFiniteCase{"monoInfinity", kMono48k, kInfinity},
                                         NonFiniteCase{"monoMinusInfinity", kMono48k, -kInfinity},
                                         NonFiniteCase{"stereoNaN", kStereo48k, kNaN},
                                         NonFiniteCase{"stereoInfinity", kStereo48k, kInfinity},
                                         NonFiniteCase{"stereoSumOverflows", kStereo48k,
                                                       std::numeric_limits<float>::max()}),
                         [](const auto& info) { return std::string(info.param.name); });

// No input is a success with zero frames, not a failure, although the 8 extra frames leave room
// for output. The result still carries the output format.
TEST(AudioConversion, EmptyInputGivesAnEmptyOutput) {
    auto converter = converterFrom(kStereo48k);
    const auto converted = convertBuffer(AudioBuffer{kStereo48k, {}}, *converter, kTarget,
                                         ConverterInputStatus::noDataNow, 8);
    ASSERT_TRUE(converted.has_value());
    EXPECT_EQ(converted->frameLength(), 0u);
    EXPECT_EQ(converted->format.sampleRate, kTarget.sampleRate);
    EXPECT_EQ(converted->format.channelCount, 1u);
}

// Rate and channel count of the input, and the requested output format, each have to match what
// the converter was created with.
TEST(AudioConversion, FormatsOtherThanTheConvertersGiveNothing) {
    auto converter = converterFrom(kStereo48k);
    const AudioBuffer wrongRate = sine({44100.0, 2}, kBlock, 500.0, 0.5f);
    const AudioBuffer wrongChannels = sine(kMono48k, kBlock, 500.0, 0.5f);
    const AudioBuffer right = sine(kStereo48k, kBlock, 500.0, 0.5f);
    const auto status = ConverterInputStatus::noDataNow;

    EXPECT_FALSE(convertBuffer(wrongRate, *converter, kTarget, status, 8).has_value());
    EXPECT_FALSE(convertBuffer(wrongChannels, *converter, kTarget, status, 8).has_value());
    EXPECT_FALSE(convertBuffer(right, *converter, {8000.0, 1}, status, 8).has_value());
    // The same converter still accepts the right format, so the refusals before it did not use it
    // up.
    EXPECT_TRUE(convertBuffer(right, *converter, kTarget, status, 8).has_value());
}

struct CreateCase {
    const char* name;
    AudioFormat input;
    AudioFormat output;
};

class SampleRateConverterCreate : public testing::TestWithParam<CreateCase> {};

TEST_P(SampleRateConverterCreate, RefusesUnusableFormats) {
    EXPECT_EQ(SampleRateConverter::create(GetParam().input, GetParam().output), nullptr);
}

// Doubles for the sample rates; `kNaN` and `kInfinity` above are floats for sample values.
const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Zero, negative and non-finite rates are refused, as are inputs without channels and outputs that
// are not mono. The last case has usable rates by themselves, but asks for a reduction of 1000 to
// 1.
INSTANTIATE_TEST_SUITE_P(AudioConversion, SampleRateConverterCreate,
                         testing::Values(CreateCase{"noInputChannels", {48000.0, 0}, kTarget},
                                         CreateCase{"zeroInputRate", {0.0, 2}, kTarget},
                                         CreateCase{"negativeInputRate", {-48000.0, 2}, kTarget},
                                         CreateCase{"nanInputRate", {kNan, 2}, kTarget},
                                         CreateCase{"infiniteInputRate", {kInf, 2}, kTarget},
                                         CreateCase{"zeroOutputRate", kStereo48k, {0.0, 1}},
                                         CreateCase{"nanOutputRate", kStereo48k, {kNan, 1}},
                                         CreateCase{"stereoOutput", kStereo48k, {16000.0, 2}},
                                         CreateCase{"noOutputChannels", kStereo48k, {16000.0, 0}},
                                         CreateCase{
                                             "ratioBeyondTheConverter", {16000000.0, 1}, kTarget}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the output has to be mono: an input of six channels is accepted and reported back
// unchanged.
TEST(AudioConversion, CreateKeepsTheFormats) {
    const auto converter = SampleRateConverter::create({44100.0, 6}, kTarget);
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(converter->inputFormat().sampleRate, 44100.0);
    EXPECT_EQ(converter->inputFormat().channelCount, 6u);
    EXPECT_EQ(converter->outputFormat().sampleRate, 16000.0);
    EXPECT_EQ(converter->outputFormat().channelCount, 1u);
}

} // namespace
} // namespace tolvan
