#pragma once

#include "Core/FrameSplitter.h"

#include <array>
#include <cstddef>
#include <span>

namespace tolvan {

// Follows a stream's loudness so that a recogniser can decode at the start of each pause: that
// decode covers every word said so far, and while only quiet follows it, its text stands for the
// whole take. Loud and quiet are judged against the stream's own range (its quiet floor and its
// loudest frame), so a soft last word still counts as speech. Fed in order, in any pieces.
class PauseDetector {
public:
    explicit PauseDetector(double sampleRate);

    void feed(std::span<const float> samples);
    // The recogniser has decoded everything fed so far.
    void markDecoded();

    // A frame since markDecoded() was speech.
    bool hasUndecodedSpeech() const { return hasUndecodedSpeech_; }
    // That speech has been followed by a pause.
    bool isPausing() const { return hasUndecodedSpeech_ && quietFrames_ >= pauseFrames_; }
    // Samples fed since markDecoded().
    size_t undecodedSamples() const { return undecodedSamples_; }

private:
    void analyseFrame(std::span<const float> frame);
    double floorDecibels() const;

    FrameSplitter frames_;
    size_t pauseFrames_;
    // How many frames fell at each whole decibel from -100 to 0 dBFS: the floor is a low
    // percentile of them, in constant memory however long the take.
    std::array<size_t, 101> levelCounts_{};
    size_t frameCount_ = 0;
    double peakDecibels_ = -100.0;
    size_t quietFrames_ = 0;
    size_t undecodedSamples_ = 0;
    bool hasUndecodedSpeech_ = false;
};

} // namespace tolvan
