#include "Core/SpeechPresence.h"

#include <algorithm>
#include <cmath>

namespace tolvan {

namespace {

constexpr double kFrameSeconds = 0.032;
// Voices between 60 and 400 Hz.
constexpr double kLowestPitch = 60.0;
constexpr double kHighestPitch = 400.0;
constexpr float kVoicedPeriodicity = 0.6f;
// A glide from one frame to the next: the period changes by two samples (at 16 kHz) or more (a held
// note's jitter is one) and by at most 12 % (further is a jump to another note or an octave).
constexpr size_t kShortestGlide = 2;
constexpr double kLongestGlide = 1.12;
// Even a one-syllable word glides more than once; a chord's decay may wobble once.
constexpr int kGlidesOfSpeech = 2;
// About -55 dBFS: quieter frames are the room, whatever their shape.
constexpr double kQuietestVoice = 0.0018;

size_t atLeastOne(double value) {
    return value >= 1.0 ? static_cast<size_t>(value) : 1;
}

} // namespace

SpeechPresence::SpeechPresence(double sampleRate)
    : frames_(sampleRate, kFrameSeconds) {
    const double rate = std::isfinite(sampleRate) && sampleRate > 0.0 ? sampleRate : 16000.0;
    shortestLag_ = atLeastOne(rate / kHighestPitch);
    longestLag_ = std::min(atLeastOne(rate / kLowestPitch), frames_.frameSize() - 1);
}

void SpeechPresence::feed(std::span<const float> samples) {
    if (hasHeardSpeech_) {
        return;
    }
    frames_.feed(samples, [this](std::span<const float> frame) {
        analyseFrame(frame);
        return !hasHeardSpeech_;
    });
}

void SpeechPresence::analyseFrame(std::span<const float> frame) {
    double energy = 0.0;
    for (float sample : frame) {
        energy += static_cast<double>(sample) * sample;
    }
    const double rms = std::sqrt(energy / static_cast<double>(frame.size()));
    const Periodicity found = periodicity(frame, shortestLag_, longestLag_);
    if (rms < kQuietestVoice || found.strength < kVoicedPeriodicity) {
        lastPeriod_ = 0;
        glides_ = 0;
        return;
    }
    if (lastPeriod_ != 0) {
        const size_t shorter = std::min(lastPeriod_, found.lag);
        const size_t longer = std::max(lastPeriod_, found.lag);
        if (longer - shorter >= kShortestGlide &&
            static_cast<double>(longer) <= kLongestGlide * static_cast<double>(shorter)) {
            ++glides_;
        }
    }
    lastPeriod_ = found.lag;
    hasHeardSpeech_ = glides_ >= kGlidesOfSpeech;
}

SpeechPresence::Periodicity SpeechPresence::periodicity(std::span<const float> frame,
                                                        size_t shortestLag, size_t longestLag) {
    Periodicity best;
    for (size_t lag = shortestLag; lag <= longestLag && lag < frame.size(); ++lag) {
        const size_t count = frame.size() - lag;
        double product = 0.0;
        double head = 0.0;
        double tail = 0.0;
        for (size_t i = 0; i < count; ++i) {
            const double a = frame[i];
            const double b = frame[i + lag];
            product += a * b;
            head += a * a;
            tail += b * b;
        }
        const double strength = head > 0.0 && tail > 0.0 ? product / std::sqrt(head * tail) : 0.0;
        if (strength > best.strength) {
            best = {static_cast<float>(strength), lag};
        }
    }
    return best;
}

} // namespace tolvan
