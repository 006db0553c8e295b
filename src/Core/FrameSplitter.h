#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace tolvan {

// Cuts a stream fed in pieces of any size into whole frames of one length; the start of a frame
// waits for the next piece.
class FrameSplitter {
public:
    // Frames of this many seconds at this rate (16 kHz when the rate is no usable number), at
    // least one sample long.
    FrameSplitter(double sampleRate, double seconds) {
        const double rate = std::isfinite(sampleRate) && sampleRate > 0.0 ? sampleRate : 16000.0;
        const double samples = rate * seconds;
        frameSize_ = samples >= 1.0 ? static_cast<size_t>(samples) : 1;
        pending_.reserve(frameSize_);
    }

    size_t frameSize() const { return frameSize_; }

    // Hands each frame the samples complete to onFrame, which returns whether to go on; the
    // samples after a frame it stopped at are dropped.
    template <typename OnFrame> void feed(std::span<const float> samples, OnFrame onFrame) {
        while (!samples.empty()) {
            const size_t taken = std::min(samples.size(), frameSize_ - pending_.size());
            pending_.insert(pending_.end(), samples.begin(), samples.begin() + taken);
            samples = samples.subspan(taken);
            if (pending_.size() == frameSize_) {
                const bool goesOn = onFrame(std::span<const float>(pending_));
                pending_.clear();
                if (!goesOn) {
                    return;
                }
            }
        }
    }

private:
    size_t frameSize_;
    std::vector<float> pending_;
};

} // namespace tolvan
