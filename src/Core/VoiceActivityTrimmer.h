#pragma once

#include <cstddef>
#include <vector>

namespace tolvan {

// Cuts leading and trailing silence from a take and shortens long pauses, judging speech per
// frame by energy relative to the take's own loudness range.
struct VoiceActivityTrimmer {
    double aggressiveness = 0.5;
    double frameDuration = 0.03;
    // Soft onsets and endings fall below the threshold; recognisers also need a little quiet after
    // the last word to close the sentence. 0.6 s is the narrowest margin at which trimming cost no
    // words on either engine (bench/TrimMarginBench).
    double speechMargin = 0.6;
    double maxSilenceDuration = 0.6;

    struct Result {
        std::vector<float> samples;
        double sampleRate = 0.0;
        double inputDuration = 0.0;
        double trimmedDuration = 0.0;
        bool didTrim = false;
    };

    Result trim(const std::vector<float>& samples, double sampleRate) const;

    static std::vector<float> frameEnergies(const std::vector<float>& samples, size_t frameSize);
    static float percentile(std::vector<float> values, double fraction);
    std::vector<bool> collapseInternalSilence(const std::vector<bool>& speech) const;
};

} // namespace tolvan
