#pragma once

#include "Services/PlatformInputSources.h"

#include <QCoro/QCoroTask>

namespace tolvan {

// Checks that the sound server answers and has an input source to record from, and keeps the
// latest answer of this run for the settings screen. Nothing is stored across runs: a microphone
// may appear or go away.
class InputSourceCheck {
public:
    enum class Status { notDetermined, noSoundServer, noInput, available };

    explicit InputSourceCheck(PlatformInputSources& access)
        : access_(access) {}

    // Asks the system every time; never fails.
    QCoro::Task<MicrophoneCheck> request();
    // notDetermined until the first request of this run has been answered.
    Status lastAnswer() const { return status_; }

private:
    PlatformInputSources& access_;
    Status status_ = Status::notDetermined;
};

} // namespace tolvan
