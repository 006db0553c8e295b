#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace tolvan {

// The record button's press, timed: a press starts a take at once; a release after 0.35 s or
// more ends it (hold to talk), a quicker one leaves it running until the next press (tap mode),
// whose release then does nothing more.
class PressGesture {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    enum class Action { none, start, stop };

    explicit PressGesture(Clock now)
        : now_(std::move(now)) {}

    // The first report of a press acts; later reports of the same press do nothing.
    Action down(bool isRecording);
    // The press is released or cancelled.
    Action up();

    bool isPressed() const { return pressStarted_; }
    // A take started or stopped otherwise (the assistive action, the primer): on in tap mode,
    // so that the next press ends it.
    void setTapMode(bool on) { toggleActive_ = on; }

private:
    Clock now_;
    bool pressStarted_ = false;
    std::optional<std::chrono::steady_clock::time_point> pressStartDate_;
    bool didStopOnPress_ = false;
    bool toggleActive_ = false;
};

} // namespace tolvan
