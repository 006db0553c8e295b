#pragma once

#include "Core/AudioConversion.h"

#include <functional>

namespace tolvan {

// Gathers a capture stream's chunks, which come in any size, into blocks of exactly the tap's
// frame count and hands each full block on.
class TapBlockAssembler {
public:
    using Block = std::function<void(const AudioBuffer&)>;

    TapBlockAssembler(uint32_t frames, const AudioFormat& format, Block block);

    // `count` interleaved samples; null `samples` is a gap in the stream, and a non-finite sample
    // a glitch: both are taken as silence.
    void append(const float* samples, size_t count);
    // Drops a partly filled block, so that a new stream does not continue an old one.
    void clear();

private:
    size_t blockSamples_;
    AudioBuffer pending_;
    Block block_;
};

} // namespace tolvan
