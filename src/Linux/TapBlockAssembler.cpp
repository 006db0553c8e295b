/*
 * Copies incoming samples into one reused buffer and calls the block callback synchronously each
 * time it is full. A remainder waits in the buffer for the next append or is dropped by clear.
 */
#include "Linux/TapBlockAssembler.h"

#include "Core/FiniteSamples.h"

#include <algorithm>
#include <iterator>

namespace tolvan {

TapBlockAssembler::TapBlockAssembler(uint32_t frames, const AudioFormat& format, Block block)
    : blockSamples_(static_cast<size_t>(frames) * format.channelCount)
    , pending_{format, {}}
    , block_(std::move(block)) {
    pending_.samples.reserve(blockSamples_);
}

void TapBlockAssembler::append(const float* samples, size_t count) {
    // With zero frames or channels, the loop below would take nothing and never end.
    if (blockSamples_ == 0) {
        return;
    }
    while (count > 0) {
        // With 960 samples per block, an append of 1000 to an empty buffer takes 960, then 40.
        const size_t taken = std::min(count, blockSamples_ - pending_.samples.size());
        if (samples != nullptr) {
            std::transform(samples, samples + taken, std::back_inserter(pending_.samples),
                           finiteOrSilence);
            samples += taken;
        } else {
            pending_.samples.resize(pending_.samples.size() + taken, 0.0f);
        }
        count -= taken;
        if (pending_.samples.size() == blockSamples_) {
            block_(pending_);
            pending_.samples.clear();
        }
    }
}

void TapBlockAssembler::clear() {
    pending_.samples.clear();
}

} // namespace tolvan
