/*
 * Checks the detector that decides whether audio holds speech by looking for a voiced pitch that
 * glides. Synthetic signals stand for the cases: silence, noise, held notes and short syllables
 * with a moving pitch. Every signal is fed once whole and again in pieces of several sizes, with
 * the same verdict expected. The periodicity measure that finds a pitch is also tested by itself.
 */
#include "Core/SpeechPresence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace tolvan {
namespace {

constexpr double kRate = 16000.0;

// A voice-like tone: a fundamental with harmonics whose pitch moves from `fromHz` to `toHz`
// over the given seconds, at an amplitude of `level`.
std::vector<float> voiced(double seconds, double fromHz, double toHz, float level = 0.3f) {
    const auto count = static_cast<size_t>(seconds * kRate);
    std::vector<float> samples(count);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        // The pitch moves in a straight line: from 140 to 110 Hz it is at 125 Hz halfway through.
        const double hz = fromHz + (toHz - fromHz) * static_cast<double>(i) / count;
        // The phase is summed step by step, because a moving frequency multiplied by the time
        // would give a wrong pitch and a glide steeper than asked for.
        phase += 2.0 * std::numbers::pi * hz / kRate;
        double value = 0.0;
        for (int harmonic = 1; harmonic <= 5; ++harmonic) {
            value += std::sin(harmonic * phase) / harmonic;
        }
        // The five harmonics add up to at most about 1.58, so halving the sum keeps the peaks
        // below `level`.
        samples[i] = level * static_cast<float>(value) / 2.0f;
    }
    return samples;
}

std::vector<float> noise(double seconds, float level) {
    std::mt19937 random(7);
    std::normal_distribution<float> gaussian(0.0f, level);
    std::vector<float> samples(static_cast<size_t>(seconds * kRate));
    for (float& sample : samples) {
        sample = gaussian(random);
    }
    return samples;
}

std::vector<float> then(std::vector<float> first, const std::vector<float>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct Case {
    const char* name;
    // A function, so that the samples are made when the test runs and not when the table is set
    // up.
    std::function<std::vector<float>()> audio;
    bool isSpeech;
};

class SpeechPresenceTest : public testing::TestWithParam<Case> {};

TEST_P(SpeechPresenceTest, HearsSpeechOnlyWhereAVoicedPitchGlides) {
    const std::vector<float> samples = GetParam().audio();
    SpeechPresence presence(kRate);

    presence.feed(samples);

    EXPECT_EQ(presence.hasHeardSpeech(), GetParam().isSpeech);
}

// Fed in pieces of every size, the verdict is the same as fed whole.
TEST_P(SpeechPresenceTest, PiecesOfAnySizeGiveTheSameVerdict) {
    const std::vector<float> samples = GetParam().audio();
    // 1 and 511 do not line up with frames of a round size, so samples left over from one call
    // must be kept for the next.
    for (size_t piece : {1u, 100u, 511u, 2048u}) {
        SpeechPresence presence(kRate);
        for (size_t start = 0; start < samples.size(); start += piece) {
            presence.feed(
                std::span(samples).subspan(start, std::min(piece, samples.size() - start)));
        }
        EXPECT_EQ(presence.hasHeardSpeech(), GetParam().isSpeech) << piece;
    }
}

// Pitch alone is not enough: a held note has one but does not move, and a jump from 220 to 330 Hz
// is a change without a glide. The last case glides like `fallingSyllable` but 300 times more
// softly, and must be ignored.
INSTANTIATE_TEST_SUITE_P(
    SpeechPresence, SpeechPresenceTest,
    testing::Values(
        Case{"silence", [] { return std::vector<float>(32000, 0.0f); }, false},
        Case{"quietRoom", [] { return noise(2.0, 0.001f); }, false},
        Case{"loudNoise", [] { return noise(2.0, 0.2f); }, false},
        Case{"heldNote", [] { return voiced(2.0, 220.0, 220.0); }, false},
        Case{"noteThenAnother",
             [] { return then(voiced(1.0, 220.0, 220.0), voiced(1.0, 330.0, 330.0)); }, false},
        Case{"fallingSyllable", [] { return voiced(0.25, 140.0, 110.0); }, true},
        Case{"risingSyllableInNoise",
             [] {
                 std::vector<float> samples = then(noise(0.5, 0.01f), voiced(0.3, 180.0, 230.0));
                 const std::vector<float> room = noise(0.8, 0.01f);
                 // The noise must be as long as the samples: 0.5 s and 0.3 s make the 0.8 s of
                 // `room`.
                 for (size_t i = 0; i < samples.size(); ++i) {
                     samples[i] += room[i];
                 }
                 return samples;
             },
             true},
        Case{"glideBelowTheRoom", [] { return voiced(0.25, 140.0, 110.0, 0.001f); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpeechPresence, PeriodicityFindsThePeriodOfATone) {
    std::vector<float> frame(512);
    for (size_t i = 0; i < frame.size(); ++i) {
        frame[i] =
            static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 80.0));
    }

    // Lags of 160 and 240 are also in the range and repeat the tone just as well, so the result
    // has to be the shortest period, not a multiple of it.
    const SpeechPresence::Periodicity found = SpeechPresence::periodicity(frame, 40, 266);

    EXPECT_EQ(found.lag, 80u);
    EXPECT_GT(found.strength, 0.99f);
}

} // namespace
} // namespace tolvan
