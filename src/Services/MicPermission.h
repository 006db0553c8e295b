#pragma once

#include "Services/PlatformMicrophoneAccess.h"

#include <QCoro/QCoroTask>

namespace tolvan {

// Asks whether the microphone may be used and keeps the latest answer of this run for the
// settings screen. Nothing is stored across runs: a microphone may appear or go away.
class MicPermission {
public:
    enum class Status { notDetermined, noSoundServer, noInput, authorized };

    explicit MicPermission(PlatformMicrophoneAccess& access)
        : access_(access) {}

    // Asks the system every time; never fails.
    QCoro::Task<MicrophoneCheck> request();
    // notDetermined until the first request of this run has been answered.
    Status authorizationStatus() const { return status_; }

private:
    PlatformMicrophoneAccess& access_;
    Status status_ = Status::notDetermined;
};

} // namespace tolvan
