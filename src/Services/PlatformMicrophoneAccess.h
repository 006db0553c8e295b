#pragma once

#include <QCoro/QCoroTask>

namespace tolvan {

// Whether the desktop lets this app record from a microphone.
class PlatformMicrophoneAccess {
public:
    virtual ~PlatformMicrophoneAccess() = default;

    // Asks the system anew; never fails, a refusal or an unreachable system is false.
    virtual QCoro::Task<bool> mayRecord() = 0;
};

} // namespace tolvan
