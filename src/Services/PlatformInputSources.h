#pragma once

#include <QCoro/QCoroTask>

namespace tolvan {

// What the desktop says about recording from a microphone.
enum class MicrophoneCheck {
    available,
    // No sound server answered, so nothing can be recorded at all.
    noSoundServer,
    // The sound server answered but has no input to record from.
    noInput,
};

// Whether the sound server answers and has an input source to record from.
class PlatformInputSources {
public:
    virtual ~PlatformInputSources() = default;

    // Asks the system anew; never fails.
    virtual QCoro::Task<MicrophoneCheck> check() = 0;
};

} // namespace tolvan
