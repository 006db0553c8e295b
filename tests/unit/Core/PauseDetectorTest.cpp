/*
 * Checks the detector that tells, from a stream of samples, whether speech has come in since the
 * last decode and whether the speaker is pausing. Audio is built from tones as speech and faint
 * noise as the room, joined end to end and fed in. Marking a decode resets what counts as
 * undecoded, but the levels heard so far still matter for judging what follows.
 */
#include "Core/PauseDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <span>
#include <vector>

namespace tolvan {
namespace {

constexpr double kRate = 16000.0;

std::vector<float> tone(double seconds, float level) {
    std::vector<float> samples(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = level * static_cast<float>(std::sin(2.0 * std::numbers::pi * 180.0 *
                                                         static_cast<double>(i) / kRate));
    }
    return samples;
}

// A quiet room, about -60 dBFS.
std::vector<float> room(double seconds) {
    // The fixed seed makes every run, and every call, give the same noise, so a result near a
    // threshold cannot change from run to run.
    std::mt19937 random(11);
    std::normal_distribution<float> gaussian(0.0f, 0.001f);
    std::vector<float> samples(static_cast<size_t>(seconds * kRate));
    for (float& sample : samples) {
        sample = gaussian(random);
    }
    return samples;
}

// Takes `first` by value, so the result can be built in it while the caller's vector stays as it
// was.
std::vector<float> then(std::vector<float> first, const std::vector<float>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The gaps lie on either side of the limit of 0.125 s: 0.1 s is still speech, 0.14 s is a pause. A
// pause does not clear the undecoded speech; only a decode does.
TEST(PauseDetectorTest, APauseBeginsAnEighthOfASecondAfterTheLastLoudFrame) {
    const struct {
        const char* name;
        double quietAfter;
        bool isPausing;
    } cases[] = {{"still speaking", 0.0, false},
                 {"a gap inside a word", 0.1, false},
                 {"a pause", 0.14, true},
                 {"a long pause", 2.0, true}};
    for (const auto& c : cases) {
        PauseDetector pauses(kRate);
        pauses.feed(then(then(room(0.5), tone(1.0, 0.3f)), room(c.quietAfter)));

        EXPECT_TRUE(pauses.hasUndecodedSpeech()) << c.name;
        EXPECT_EQ(pauses.isPausing(), c.isPausing) << c.name;
    }
}

TEST(PauseDetectorTest, OnlySpeechAfterTheDecodeIsUndecoded) {
    const struct {
        const char* name;
        std::vector<float> afterDecode;
        bool hasUndecodedSpeech;
    } cases[] = {
        {"the room", room(3.0), false},
        {"nothing", {}, false},
        {"a word as loud", then(room(0.3), tone(0.3, 0.3f)), true},
        // As the trimmer must keep it, so must the decode.
        {"a word 20 dB softer", then(room(0.3), tone(0.3, 0.03f)), true},
        {"a word 30 dB softer", then(room(0.3), tone(0.3, 0.01f)), true},
    };
    for (const auto& c : cases) {
        PauseDetector pauses(kRate);
        // Speech at 0.3 comes before the decode, so the softer words below are judged by a
        // detector that has already heard a loud voice.
        pauses.feed(then(then(room(0.5), tone(1.0, 0.3f)), room(0.2)));
        pauses.markDecoded();
        EXPECT_EQ(pauses.undecodedSamples(), 0u);

        pauses.feed(c.afterDecode);

        EXPECT_EQ(pauses.hasUndecodedSpeech(), c.hasUndecodedSpeech) << c.name;
        // Every sample since the decode is counted, quiet ones included, whether or not they hold
        // speech.
        EXPECT_EQ(pauses.undecodedSamples(), c.afterDecode.size()) << c.name;
    }
}

// Steady noise, however loud, is the floor the speech stands on.
TEST(PauseDetectorTest, SteadyNoiseAloneIsNoSpeech) {
    // A gain of 30 lifts the noise to about -30 dBFS, stronger than the soft words that count as
    // speech above. Level alone therefore cannot decide; it has to stand out from the floor.
    for (const float gain : {1.0f, 30.0f}) {
        std::vector<float> noise = room(5.0);
        for (float& sample : noise) {
            sample *= gain;
        }
        PauseDetector pauses(kRate);

        pauses.feed(noise);

        EXPECT_FALSE(pauses.hasUndecodedSpeech()) << gain;
    }
}

// Pieces of 1 and 7 samples end at odd places, so the detector has to carry a partly filled frame
// over to the next call. The closing 0.15 s of room is just long enough for a pause.
TEST(PauseDetectorTest, PiecesOfAnySizeAreJudgedAsTheWhole) {
    const std::vector<float> samples = then(then(room(0.5), tone(0.5, 0.3f)), room(0.15));
    for (const size_t piece : {size_t{1}, size_t{7}, size_t{320}, size_t{2048}}) {
        PauseDetector pauses(kRate);
        for (size_t start = 0; start < samples.size(); start += piece) {
            pauses.feed(std::span(samples).subspan(start, std::min(piece, samples.size() - start)));
        }

        EXPECT_TRUE(pauses.isPausing()) << piece;
        EXPECT_EQ(pauses.undecodedSamples(), samples.size()) << piece;
    }
}

// A sample that is not a number is silence, not a level that breaks the floor.
TEST(PauseDetectorTest, NonFiniteSamplesAreSilence) {
    PauseDetector pauses(kRate);
    pauses.feed(std::vector<float>(8000, std::nanf("")));
    pauses.feed(std::vector<float>(8000, INFINITY));
    EXPECT_FALSE(pauses.hasUndecodedSpeech());

    // Real speech must still be recognised afterwards, which it would not be if the NaN or
    // infinite samples had got into the floor.
    pauses.feed(tone(0.5, 0.3f));
    EXPECT_TRUE(pauses.hasUndecodedSpeech());
}

} // namespace
} // namespace tolvan
