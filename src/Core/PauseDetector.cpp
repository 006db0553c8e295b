#include "Core/PauseDetector.h"

#include "Core/FiniteSamples.h"

#include <algorithm>
#include <cmath>

namespace tolvan {

namespace {

constexpr double kFrameSeconds = 0.02;
// Longer than the quiet inside fluent speech (a stop consonant, most gaps between words: up to
// 0.1 s in read and synthesized sentences), well short of the pause before a second press.
constexpr double kPauseSeconds = 0.12;
constexpr double kSilenceDecibels = -100.0;
// Speech lies this fraction of the way from the floor to the peak, and at least this far above
// the floor: a room's steady noise wavers by a decibel or two, a word 20 dB softer than the
// loudest one stands far above it.
constexpr double kSpeechFraction = 0.2;
constexpr double kLeastSpeechMargin = 6.0;
// The floor is this percentile of every frame's level.
constexpr double kFloorPercentile = 0.1;

double decibels(std::span<const float> frame) {
    double energy = 0.0;
    for (float sample : frame) {
        const double finite = finiteOrSilence(sample);
        energy += finite * finite;
    }
    const double rms = std::sqrt(energy / static_cast<double>(frame.size()));
    return rms > 0.0 ? std::clamp(20.0 * std::log10(rms), kSilenceDecibels, 0.0) : kSilenceDecibels;
}

} // namespace

PauseDetector::PauseDetector(double sampleRate)
    : frames_(sampleRate, kFrameSeconds)
    , pauseFrames_(static_cast<size_t>(std::lround(kPauseSeconds / kFrameSeconds))) {}

void PauseDetector::feed(std::span<const float> samples) {
    undecodedSamples_ += samples.size();
    frames_.feed(samples, [this](std::span<const float> frame) {
        analyseFrame(frame);
        return true;
    });
}

void PauseDetector::markDecoded() {
    hasUndecodedSpeech_ = false;
    undecodedSamples_ = 0;
}

void PauseDetector::analyseFrame(std::span<const float> frame) {
    const double level = decibels(frame);
    ++levelCounts_[static_cast<size_t>(std::lround(level - kSilenceDecibels))];
    ++frameCount_;
    peakDecibels_ = std::max(peakDecibels_, level);
    const double floor = floorDecibels();
    const double threshold =
        floor + std::max(kLeastSpeechMargin, kSpeechFraction * (peakDecibels_ - floor));
    if (level >= threshold) {
        hasUndecodedSpeech_ = true;
        quietFrames_ = 0;
    } else {
        ++quietFrames_;
    }
}

double PauseDetector::floorDecibels() const {
    const auto wanted = static_cast<size_t>(kFloorPercentile * static_cast<double>(frameCount_));
    size_t seen = 0;
    for (size_t bin = 0; bin < levelCounts_.size(); ++bin) {
        seen += levelCounts_[bin];
        if (seen > wanted) {
            return kSilenceDecibels + static_cast<double>(bin);
        }
    }
    return kSilenceDecibels;
}

} // namespace tolvan
