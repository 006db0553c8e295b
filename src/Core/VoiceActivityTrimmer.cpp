#include "Core/VoiceActivityTrimmer.h"

#include "Core/FiniteSamples.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tolvan {

namespace {

// Root mean square, summed in double so long frames of quiet audio keep their precision. A
// non-finite sample is silence: one would otherwise make the whole take's loudness range unusable.
float rootMeanSquare(const float* samples, size_t count) {
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double sample = finiteOrSilence(samples[i]);
        sum += sample * sample;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

// Marks `pad` frames on each side of every speech frame; reads only the original flags so the
// margin never grows from frames that were marked by the margin itself.
std::vector<bool> widen(const std::vector<bool>& speech, long pad) {
    std::vector<bool> widened = speech;
    const size_t count = speech.size();
    const auto reach = static_cast<size_t>(pad);
    size_t markedUpTo = 0; // frames before this index are already marked where needed
    for (size_t i = 0; i < count; ++i) {
        if (!speech[i]) {
            continue;
        }
        const size_t first = std::max(i >= reach ? i - reach : 0, markedUpTo);
        const size_t last = reach >= count - 1 - i ? count - 1 : i + reach;
        for (size_t f = first; f <= last; ++f) {
            widened[f] = true;
        }
        markedUpTo = last + 1;
    }
    return widened;
}

} // namespace

VoiceActivityTrimmer::Result VoiceActivityTrimmer::trim(const std::vector<float>& samples,
                                                        double sampleRate) const {
    Result result;
    result.sampleRate = sampleRate;
    result.inputDuration =
        sampleRate > 0.0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    // The output is the input's audio either way, so it carries silence where the input did not
    // carry a number.
    auto unchanged = [&] {
        result.samples.resize(samples.size());
        std::transform(samples.begin(), samples.end(), result.samples.begin(), finiteOrSilence);
        result.trimmedDuration = result.inputDuration;
        result.didTrim = false;
        return result;
    };

    // Compared in double first so a huge or non-finite rate cannot overflow the conversion.
    const double truncatedFrame = std::trunc(sampleRate * frameDuration);
    const double frameSizeValue = truncatedFrame >= 1.0 ? truncatedFrame : 1.0;
    if (frameSizeValue * 3.0 >= static_cast<double>(samples.size())) {
        return unchanged();
    }
    const auto frameSize = static_cast<size_t>(frameSizeValue);

    const std::vector<float> energies = frameEnergies(samples, frameSize);
    if (energies.empty()) {
        return unchanged();
    }

    const float peak = *std::max_element(energies.begin(), energies.end());
    const float floor = percentile(energies, 0.1);
    if (!(peak > 1e-5f && floor < peak)) {
        return unchanged();
    }

    // The threshold lies a fraction of the way from the floor to the peak in decibels, not in
    // amplitude: a word spoken 20 dB softer than the loudest one is still speech, far above a
    // quiet room. Digital silence counts as the quietest level a frame can carry.
    const double fraction = 0.1 + 0.3 * aggressiveness;
    const double quietest = std::max(static_cast<double>(floor), 1e-5);
    const auto threshold =
        static_cast<float>(quietest * std::pow(static_cast<double>(peak) / quietest, fraction));
    std::vector<bool> speech(energies.size());
    for (size_t i = 0; i < energies.size(); ++i) {
        speech[i] = threshold <= energies[i];
    }

    const long pad = std::lround(speechMargin / frameDuration);
    if (pad > 0) {
        speech = widen(speech, pad);
    }
    const std::vector<bool> keep = collapseInternalSilence(speech);

    std::vector<float> kept;
    kept.reserve(samples.size());
    for (size_t f = 0; f < keep.size(); ++f) {
        if (keep[f]) {
            const size_t begin = f * frameSize;
            const size_t end = std::min(begin + frameSize, samples.size());
            std::transform(samples.begin() + begin, samples.begin() + end, std::back_inserter(kept),
                           finiteOrSilence);
        }
    }
    if (kept.empty()) {
        return unchanged();
    }

    result.didTrim = kept.size() < samples.size();
    // Like the input duration, a rate that is not positive has no meaningful duration.
    result.trimmedDuration = sampleRate > 0 ? static_cast<double>(kept.size()) / sampleRate : 0.0;
    result.samples = std::move(kept);
    return result;
}

std::vector<float> VoiceActivityTrimmer::frameEnergies(const std::vector<float>& samples,
                                                       size_t frameSize) {
    if (frameSize == 0) {
        return {};
    }
    const size_t frameCount = samples.size() / frameSize;
    std::vector<float> energies(frameCount);
    for (size_t f = 0; f < frameCount; ++f) {
        energies[f] = rootMeanSquare(samples.data() + f * frameSize, frameSize);
    }
    return energies;
}

float VoiceActivityTrimmer::percentile(std::vector<float> values, double fraction) {
    if (values.empty()) {
        return 0.0f;
    }
    std::sort(values.begin(), values.end());
    const double position = std::trunc(fraction * static_cast<double>(values.size() - 1));
    size_t index = 0;
    if (position >= static_cast<double>(values.size() - 1)) {
        index = values.size() - 1;
    } else if (position > 0.0) {
        index = static_cast<size_t>(position);
    }
    return values[index];
}

std::vector<bool>
VoiceActivityTrimmer::collapseInternalSilence(const std::vector<bool>& speech) const {
    const long keepLimit = std::max(1L, std::lround(maxSilenceDuration / frameDuration));

    const auto firstSet = std::find(speech.begin(), speech.end(), true);
    if (firstSet == speech.end()) {
        return speech;
    }
    const auto first = static_cast<size_t>(firstSet - speech.begin());
    const auto lastSet = std::find(speech.rbegin(), speech.rend(), true);
    const auto end = static_cast<size_t>(speech.rend() - lastSet);

    std::vector<bool> keep(speech.size(), false);
    size_t i = first;
    while (i < end) {
        if (speech[i]) {
            keep[i] = true;
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (!speech[j]) {
            ++j;
        }
        const size_t kept = std::min(static_cast<size_t>(keepLimit), j - i);
        for (size_t k = i; k < i + kept; ++k) {
            keep[k] = true;
        }
        i = j;
    }
    return keep;
}

} // namespace tolvan
