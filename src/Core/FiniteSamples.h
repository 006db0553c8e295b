#pragma once

#include <cmath>
#include <span>

// A sample that is not a number or is infinite carries no sound: anything made from it (a filter's
// state, a frame's energy, a level) would be unusable, so it is taken as silence where audio
// enters.
namespace tolvan {

inline float finiteOrSilence(float sample) {
    return std::isfinite(sample) ? sample : 0.0f;
}

inline void silenceNonFinite(std::span<float> samples) {
    for (float& sample : samples) {
        sample = finiteOrSilence(sample);
    }
}

} // namespace tolvan
