#include "Views/PressGesture.h"

#include <utility>

namespace tolvan {

namespace {

// A press held this long is hold-to-talk; a shorter one is a tap that arms tap mode.
constexpr std::chrono::milliseconds kHoldDuration{350};

} // namespace

PressGesture::Action PressGesture::down(bool isRecording) {
    if (pressStarted_) {
        return Action::none;
    }
    pressStarted_ = true;
    pressStartDate_ = now_();
    if (isRecording && toggleActive_) {
        didStopOnPress_ = true;
        toggleActive_ = false;
        return Action::stop;
    }
    if (!isRecording) {
        didStopOnPress_ = false;
        return Action::start;
    }
    return Action::none;
}

PressGesture::Action PressGesture::up() {
    pressStarted_ = false;
    const bool stopped = std::exchange(didStopOnPress_, false);
    const bool held = pressStartDate_ && now_() - *pressStartDate_ >= kHoldDuration;
    pressStartDate_.reset();
    if (stopped) {
        return Action::none;
    }
    if (held) {
        toggleActive_ = false;
        return Action::stop;
    }
    toggleActive_ = true;
    return Action::none;
}

} // namespace tolvan
