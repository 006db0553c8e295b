/*
 * Checks the trimmer that cuts silence from a recorded take in frames of 30 ms. trim() is tested
 * on synthetic takes whose frames have a known level, so the frames it should keep can be listed
 * by number and compared sample by sample. Frames that count as speech are widened by a margin,
 * and pauses that remain inside the take are cut to a limit. The later tests call the helpers for
 * energies, percentiles and pause collapsing directly.
 */
#include "Core/VoiceActivityTrimmer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace tolvan {
namespace {

constexpr double kRate = 16000.0;
constexpr size_t kFrame = 480; // 30 ms at 16 kHz

// A take of `frames` silent frames plus `extra` trailing samples.
std::vector<float> silence(size_t frames, size_t extra = 0) {
    return std::vector<float>(frames * kFrame + extra, 0.0f);
}

// The take must hold the whole frame, as nothing checks the range. A constant value v gives the
// frame an energy of |v|, which lets tests choose levels directly.
void fillFrame(std::vector<float>& samples, size_t frame, float value) {
    std::fill(samples.begin() + frame * kFrame, samples.begin() + (frame + 1) * kFrame, value);
}

// Concatenation of the given whole frames of `samples`.
std::vector<float> framesOf(const std::vector<float>& samples, const std::vector<size_t>& frames) {
    std::vector<float> out;
    for (size_t f : frames) {
        out.insert(out.end(), samples.begin() + f * kFrame, samples.begin() + (f + 1) * kFrame);
    }
    return out;
}

// Both ends are included: range(46, 54) is nine frames.
std::vector<size_t> range(size_t first, size_t last) {
    std::vector<size_t> frames;
    for (size_t f = first; f <= last; ++f) {
        frames.push_back(f);
    }
    return frames;
}

// The widening and collapsing below are counted in frames of a 0.12 s margin: four on each side.
const VoiceActivityTrimmer kFourFrameMargin{.speechMargin = 0.12};

void expectUnchanged(const std::vector<float>& samples, double rate) {
    const auto result = VoiceActivityTrimmer{}.trim(samples, rate);
    EXPECT_EQ(result.samples, samples);
    EXPECT_FALSE(result.didTrim);
    EXPECT_EQ(result.sampleRate, rate);
    EXPECT_DOUBLE_EQ(result.inputDuration, static_cast<double>(samples.size()) / rate);
    EXPECT_EQ(result.trimmedDuration, result.inputDuration);
}

TEST(VoiceActivityTrimmer, TakesOfThreeFramesOrLessAreReturnedUnchanged) {
    std::vector<float> samples = silence(3);
    fillFrame(samples, 1, 0.8f);
    expectUnchanged(samples, kRate);
}

// 1441 samples make three frames and one left over. Frame 1 with its margin covers all three
// frames, so the only loss is that last sample, and didTrim must still be true.
TEST(VoiceActivityTrimmer, OneSampleMoreThanThreeFramesIsAnalysedAndLosesTheLeftover) {
    std::vector<float> samples = silence(3, 1);
    fillFrame(samples, 1, 0.8f);
    samples.back() = 0.8f;

    const auto result = kFourFrameMargin.trim(samples, kRate);

    EXPECT_TRUE(result.didTrim);
    EXPECT_EQ(result.samples, std::vector<float>(samples.begin(), samples.begin() + 3 * kFrame));
    EXPECT_DOUBLE_EQ(result.trimmedDuration, 1440.0 / kRate);
}

struct UnchangedCase {
    const char* name;
    std::vector<float> samples;
};

std::vector<float> repeatingTone() {
    // 16 samples per period, so every frame holds the same 30 periods and the same energy.
    std::vector<float> samples(100 * kFrame);
    for (size_t i = 0; i < samples.size(); ++i) {
        // The index is reduced modulo 16 before the sine, so each period repeats bit for bit. With
        // the running index, rounding could give the frames slightly different energies.
        samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * (i % 16) / 16.0));
    }
    return samples;
}

std::vector<float> oneFrameAt(float value) {
    std::vector<float> samples = silence(100);
    fillFrame(samples, 50, value);
    return samples;
}

class TrimmerUnchanged : public testing::TestWithParam<UnchangedCase> {};

TEST_P(TrimmerUnchanged, ReturnsTheInput) {
    expectUnchanged(GetParam().samples, kRate);
}

INSTANTIATE_TEST_SUITE_P(VoiceActivityTrimmer, TrimmerUnchanged,
                         testing::Values(UnchangedCase{"allZero", silence(100)},
                                         UnchangedCase{"constantTone", repeatingTone()},
                                         UnchangedCase{"peakAtTheSilenceConstant",
                                                       oneFrameAt(1e-5f)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NonFiniteCase {
    const char* name;
    float value;
    // Frames of the take; the loud frame is the middle one.
    size_t frames;
};

class TrimmerNonFinite : public testing::TestWithParam<NonFiniteCase> {};

// A sample that is not a number is silence: the take is trimmed, or left whole, exactly as with a
// 0 there, and the 0 is what comes out.
TEST_P(TrimmerNonFinite, SampleIsSilence) {
    const NonFiniteCase& c = GetParam();
    std::vector<float> silenced = silence(c.frames);
    fillFrame(silenced, c.frames / 2, 0.8f);
    std::vector<float> poisoned = silenced;
    // The first, the loud and the last frame each get one bad sample. The reference take has 0 at
    // the same places, and since NaN never equals itself, the NaN rows pass the comparison below
    // only if trim() wrote the zeros out.
    for (size_t frame : {size_t{0}, c.frames / 2, c.frames - 1}) {
        poisoned[frame * kFrame + 7] = c.value;
        silenced[frame * kFrame + 7] = 0.0f;
    }

    const auto result = VoiceActivityTrimmer{}.trim(poisoned, kRate);
    const auto expected = VoiceActivityTrimmer{}.trim(silenced, kRate);

    EXPECT_EQ(result.samples, expected.samples);
    EXPECT_EQ(result.didTrim, expected.didTrim);
    EXPECT_EQ(result.trimmedDuration, expected.trimmedDuration);
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    VoiceActivityTrimmer, TrimmerNonFinite,
    testing::Values(NonFiniteCase{"nanInALongTake", std::numeric_limits<float>::quiet_NaN(), 100},
                    NonFiniteCase{"infinityInALongTake", kInfinity, 100},
                    NonFiniteCase{"minusInfinityInALongTake", -kInfinity, 100},
                    NonFiniteCase{"nanInATakeTooShortToTrim",
                                  std::numeric_limits<float>::quiet_NaN(), 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VoiceActivityTrimmer, PeakJustAboveTheSilenceConstantIsTrimmed) {
    const auto result = kFourFrameMargin.trim(oneFrameAt(2e-5f), kRate);
    EXPECT_TRUE(result.didTrim);
    EXPECT_EQ(result.samples.size(), 9 * kFrame);
}

TEST(VoiceActivityTrimmer, OneLoudFrameKeepsFourFramesOnEachSide) {
    const std::vector<float> samples = oneFrameAt(0.8f);

    const auto result = kFourFrameMargin.trim(samples, kRate);

    EXPECT_TRUE(result.didTrim);
    EXPECT_EQ(result.samples.size(), 4320u);
    EXPECT_EQ(result.samples, framesOf(samples, range(46, 54)));
    EXPECT_EQ(result.sampleRate, kRate);
    EXPECT_DOUBLE_EQ(result.inputDuration, 3.0);
    EXPECT_DOUBLE_EQ(result.trimmedDuration, 0.27);
}

// The soft word ends in frame 54, and the default margin of 20 frames carries the take on to 74.
// Were the word missed, speech would end at frame 39 and the take at 59.
TEST(VoiceActivityTrimmer, AWordTwentyDecibelsSofterAndTheQuietAfterItAreKept) {
    // Loud speech in frames 20–39, a short pause, a last word 20 dB softer in frames 45–54.
    std::vector<float> samples = silence(150);
    for (size_t f = 20; f < 40; ++f) {
        fillFrame(samples, f, 0.5f);
    }
    for (size_t f = 45; f < 55; ++f) {
        fillFrame(samples, f, 0.05f);
    }

    const auto result = VoiceActivityTrimmer{}.trim(samples, kRate);

    // 0.6 s (20 frames) around the speech, the soft word included.
    EXPECT_EQ(result.samples, framesOf(samples, range(0, 74)));
}

struct PauseCase {
    size_t gapFrames;
    // With four margin frames taken at each end, a pause has gapFrames - 8 silent frames left, of
    // which 20 may stay. A gap of 28 leaves 20 and is kept whole; 29 leaves 21 and loses one; 66
    // leaves 58 and loses 38.
    size_t keptGapFrames;
};

class TrimmerPause : public testing::TestWithParam<PauseCase> {};

// Burst A (frames 20–24), a gap of silent frames, burst B (5 frames), 20 silent frames. Gap frames
// carry distinct quiet levels so the test can tell which of them survive.
TEST_P(TrimmerPause, KeepsTheStartAndEndOfLongPauses) {
    const size_t gap = GetParam().gapFrames;
    const size_t burstB = 25 + gap;
    std::vector<float> samples = silence(burstB + 5 + 20);
    for (size_t f = 0; f < 5; ++f) {
        fillFrame(samples, 20 + f, 0.6f);
        fillFrame(samples, burstB + f, 0.6f);
    }
    for (size_t g = 0; g < gap; ++g) {
        // The levels stay far below speech: in the longest gap the last is 66 × 1e-7 = 6.6e-6,
        // under the 1e-5 that digital silence is counted as.
        fillFrame(samples, 25 + g, 1e-7f * static_cast<float>(g + 1));
    }

    const auto result = kFourFrameMargin.trim(samples, kRate);

    // The gap's first 24 frames (speech margin + keep limit) and its last 4 (margin of burst B).
    std::vector<size_t> expected = range(16, 24);
    for (size_t g = 0; g < gap; ++g) {
        // In short gaps both conditions can hold for one frame, and the single test still lists it
        // once. gap must be at least 4, or the unsigned subtraction wraps.
        if (g < 24 || g >= gap - 4) {
            expected.push_back(25 + g);
        }
    }
    for (size_t f : range(burstB, burstB + 8)) {
        expected.push_back(f);
    }
    // Guards the list built above, not the trimmer: nine frames around each burst plus the gap
    // frames the row promises.
    ASSERT_EQ(expected.size(), 9 + GetParam().keptGapFrames + 9);
    EXPECT_EQ(result.samples, framesOf(samples, expected));
    EXPECT_TRUE(result.didTrim);
}

INSTANTIATE_TEST_SUITE_P(VoiceActivityTrimmer, TrimmerPause,
                         testing::Values(PauseCase{8, 8}, PauseCase{28, 28}, PauseCase{29, 28},
                                         PauseCase{66, 28}),
                         [](const auto& info) {
                             return "gap" + std::to_string(info.param.gapFrames);
                         });

TEST(VoiceActivityTrimmer, SamplesAfterTheLastWholeFrameAreAlwaysDropped) {
    // 2.5 s: 83 whole frames and 160 samples left over, loud everywhere except a 40-frame pause.
    std::vector<float> samples(40000, 0.5f);
    for (size_t f = 20; f < 60; ++f) {
        fillFrame(samples, f, 0.0f);
    }

    const auto result = kFourFrameMargin.trim(samples, kRate);

    // Of the silent frames 20–59 the margin takes 20–23 and 56–59, the limit keeps 24–43, and
    // 44–55 go. Frame 82 is the last whole one, so the loud samples after it are lost.
    std::vector<size_t> expected = range(0, 43);
    for (size_t f : range(56, 82)) {
        expected.push_back(f);
    }
    EXPECT_EQ(result.samples, framesOf(samples, expected));
    EXPECT_TRUE(result.didTrim);
}

struct ThresholdCase {
    const char* name;
    float candidate;
    size_t keptFrames;
};

class TrimmerThreshold : public testing::TestWithParam<ThresholdCase> {};

// Peak frame 10 at 1.0 over digital silence (counted as 1e-5) sets the threshold a quarter of the
// way from 1e-5 to the peak in decibels, at -75 dBFS; a candidate frame at 80 extends the take to
// frame 84 when it counts as speech.
TEST_P(TrimmerThreshold, FrameAtTheThresholdIsSpeech) {
    std::vector<float> samples = silence(100);
    fillFrame(samples, 10, 1.0f);
    fillFrame(samples, 80, GetParam().candidate);
    // The threshold rows differ by one float step, so the energy must come back from the root mean
    // square unrounded, or both rows could fall on the same side.
    ASSERT_EQ(VoiceActivityTrimmer::frameEnergies(samples, kFrame)[80], GetParam().candidate);

    const auto result = kFourFrameMargin.trim(samples, kRate);

    EXPECT_EQ(result.samples.size(), GetParam().keptFrames * kFrame);
}

// The exponent adds up to 0.25, and 1e-5 times 100000 to that power is about 1.78e-4.
const float kThreshold = static_cast<float>(1e-5 * std::pow(1.0 / 1e-5, 0.1 + 0.3 * 0.5));

// With the candidate as speech, frames 6–34 and 76–84 stay, 29 + 9 = 38. One float step lower,
// just 6–14 stay.
INSTANTIATE_TEST_SUITE_P(
    VoiceActivityTrimmer, TrimmerThreshold,
    testing::Values(ThresholdCase{"atThreshold", kThreshold, 4 + 1 + 28 + 1 + 4},
                    ThresholdCase{"justBelow", std::nextafter(kThreshold, 0.0f), 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VoiceActivityTrimmer, NonPositiveRateAnalysesOneSampleFrames) {
    std::vector<float> samples(201, 0.0f);
    samples[100] = 0.9f;
    // With no usable rate a frame is one sample and the margin is still four frames, so samples 96
    // to 104 stay around the one at 100. Durations come out as 0 because dividing by such a rate
    // would give infinity or a negative number.
    for (double rate : {0.0, -16000.0}) {
        SCOPED_TRACE(rate);
        const auto result = kFourFrameMargin.trim(samples, rate);
        EXPECT_EQ(result.samples, std::vector<float>(samples.begin() + 96, samples.begin() + 105));
        EXPECT_TRUE(result.didTrim);
        EXPECT_EQ(result.sampleRate, rate);
        EXPECT_EQ(result.inputDuration, 0.0);
        EXPECT_EQ(result.trimmedDuration, 0.0) << "never infinite or negative";
    }
}

// The first pair gives (9 + 16) / 2 = 12.5 under the root and the second gives 1, while the fifth
// sample fills no frame. A frame longer than the samples yields no energies.
TEST(VoiceActivityTrimmer, FrameEnergiesAreRootMeanSquaresOfWholeFrames) {
    const std::vector<float> samples = {3.0f, 4.0f, -1.0f, 1.0f, 7.0f};
    const std::vector<float> energies = VoiceActivityTrimmer::frameEnergies(samples, 2);
    ASSERT_EQ(energies.size(), 2u);
    EXPECT_FLOAT_EQ(energies[0], std::sqrt(12.5f));
    EXPECT_FLOAT_EQ(energies[1], 1.0f);
    EXPECT_TRUE(VoiceActivityTrimmer::frameEnergies(samples, 6).empty());
    EXPECT_TRUE(VoiceActivityTrimmer::frameEnergies({}, 2).empty());
}

struct PercentileCase {
    std::vector<float> values;
    double fraction;
    float expected;
};

class TrimmerPercentile : public testing::TestWithParam<PercentileCase> {};

TEST_P(TrimmerPercentile, PicksTheSortedValueAtTheTruncatedIndex) {
    EXPECT_EQ(VoiceActivityTrimmer::percentile(GetParam().values, GetParam().fraction),
              GetParam().expected);
}

// Counts down from count - 1 to 0, so percentile() has to sort, and the value at a sorted index
// equals that index.
std::vector<float> descending(size_t count) {
    std::vector<float> values;
    for (size_t i = count; i > 0; --i) {
        values.push_back(static_cast<float>(i - 1));
    }
    return values;
}

// The index is (count - 1) × fraction cut to a whole number: 99 × 0.1 = 9.9 gives 9, and 9 × 0.1 =
// 0.9 gives 0. Fractions outside 0 to 1 are clamped, and an empty list gives 0.
INSTANTIATE_TEST_SUITE_P(VoiceActivityTrimmer, TrimmerPercentile,
                         testing::Values(PercentileCase{{}, 0.1, 0.0f},
                                         PercentileCase{{5.0f}, 0.1, 5.0f},
                                         PercentileCase{descending(100), 0.1, 9.0f},
                                         PercentileCase{descending(10), 0.1, 0.0f},
                                         PercentileCase{descending(11), 0.1, 1.0f},
                                         PercentileCase{{4.0f, 1.0f, 3.0f, 2.0f}, 0.5, 2.0f},
                                         PercentileCase{descending(10), 0.0, 0.0f},
                                         PercentileCase{descending(10), 1.0, 9.0f},
                                         PercentileCase{descending(10), -0.5, 0.0f},
                                         PercentileCase{descending(10), 2.0, 9.0f}));

// '#' is a set flag, '.' a clear one.
std::vector<bool> flags(const std::string& pattern) {
    std::vector<bool> out;
    for (char c : pattern) {
        out.push_back(c == '#');
    }
    return out;
}

struct CollapseCase {
    const char* name;
    std::string speech;
    std::string keep;
    // Counted in 30 ms frames: 0.6 is 20 and 0.06 is 2, while 0.01 is raised to 1 so that one
    // frame of a pause stays.
    double maxSilenceDuration = 0.6;
};

class TrimmerCollapse : public testing::TestWithParam<CollapseCase> {};

TEST_P(TrimmerCollapse, KeepsTheFirstFramesOfEachPause) {
    VoiceActivityTrimmer trimmer;
    trimmer.maxSilenceDuration = GetParam().maxSilenceDuration;
    EXPECT_EQ(trimmer.collapseInternalSilence(flags(GetParam().speech)), flags(GetParam().keep));
}

const std::string k20(20, '.');

// Silence before the first and after the last set flag is not a pause and stays clear. With a
// limit of 2, "#...#" keeps two of its dots and clears the third, giving "###.#".
INSTANTIATE_TEST_SUITE_P(
    VoiceActivityTrimmer, TrimmerCollapse,
    testing::Values(CollapseCase{"empty", "", ""}, CollapseCase{"noSpeech", "....", "...."},
                    CollapseCase{"dropsEdges", "..##.#..", "..####.."},
                    CollapseCase{"pauseAtLimit", "#" + k20 + "#", std::string(22, '#')},
                    CollapseCase{"pauseOverLimit", "#" + k20 + "...#",
                                 std::string(21, '#') + "...#"},
                    CollapseCase{"everyPauseCut", "#...#....#", "###.###..#", 0.06},
                    CollapseCase{"limitAtLeastOne", "#...#", "##..#", 0.01}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tolvan
