#pragma once

#include "Core/FrameSplitter.h"

#include <cstddef>
#include <span>

namespace tolvan {

// Tells whether audio holds speech before a recogniser is trusted with it: recognisers turn
// breath, noise and music into words. Speech shows as voiced stretches (periodic at a voice's
// pitch) whose pitch glides from frame to frame, as a voice's does. Steady noise, a cough or a
// breath is not voiced; a note or chord holds its pitch, and where it seems to change, the
// strongest period jumps from one note to another rather than gliding. Fed in order, in any
// pieces; one take per object.
class SpeechPresence {
public:
    explicit SpeechPresence(double sampleRate);

    void feed(std::span<const float> samples);
    bool hasHeardSpeech() const { return hasHeardSpeech_; }

    struct Periodicity {
        // The highest normalised autocorrelation, and the lag (pitch period) it was found at.
        float strength = 0.0f;
        size_t lag = 0;
    };
    // Of one frame, over the lags from shortestLag to longestLag.
    static Periodicity periodicity(std::span<const float> frame, size_t shortestLag,
                                   size_t longestLag);

private:
    void analyseFrame(std::span<const float> frame);

    FrameSplitter frames_;
    size_t shortestLag_;
    size_t longestLag_;
    // Of the voiced stretch so far: its last frame's pitch period (none when the last frame was
    // not voiced) and how often the pitch glided.
    size_t lastPeriod_ = 0;
    int glides_ = 0;
    bool hasHeardSpeech_ = false;
};

} // namespace tolvan
