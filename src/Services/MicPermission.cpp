/*
 * Awaits the platform's microphone check, turns the result into a status kept for later reads,
 * logs a missing sound server or input, and returns the result itself.
 */
#include "Services/MicPermission.h"

#include "Services/AudioLog.h"

namespace tolvan {

namespace {

MicPermission::Status statusOf(MicrophoneCheck check) {
    switch (check) {
    case MicrophoneCheck::available:
        return MicPermission::Status::authorized;
    case MicrophoneCheck::noSoundServer:
        return MicPermission::Status::noSoundServer;
    case MicrophoneCheck::noInput:
        break;
    }
    // Reached through the noInput case, which leaves the switch so that the function ends in a
    // return.
    return MicPermission::Status::noInput;
}

} // namespace

QCoro::Task<MicrophoneCheck> MicPermission::request() {
    const MicrophoneCheck check = co_await access_.check();
    // Until the check resumes here, authorizationStatus() still gives the earlier answer.
    status_ = statusOf(check);
    if (check == MicrophoneCheck::noSoundServer) {
        qCWarning(lcAudio) << "No sound server answered";
    } else if (check == MicrophoneCheck::noInput) {
        qCWarning(lcAudio) << "The sound server has no default input";
    }
    co_return check;
}

} // namespace tolvan
