/*
 * Asks the platform for the state of the sound input, remembers the answer as a status, logs the
 * two failures and hands the raw answer to the caller.
 */
#include "Services/InputSourceCheck.h"

#include "Services/AudioLog.h"

namespace tolvan {

namespace {

InputSourceCheck::Status statusOf(MicrophoneCheck check) {
    switch (check) {
    case MicrophoneCheck::available:
        return InputSourceCheck::Status::available;
    case MicrophoneCheck::noSoundServer:
        return InputSourceCheck::Status::noSoundServer;
    case MicrophoneCheck::noInput:
        break;
    }
    return InputSourceCheck::Status::noInput;
}

} // namespace

QCoro::Task<MicrophoneCheck> InputSourceCheck::request() {
    const MicrophoneCheck check = co_await access_.check();
    // Written only after the await, so lastAnswer() gives the previous answer while a check is
    // running, and this object must outlive the check.
    status_ = statusOf(check);
    if (check == MicrophoneCheck::noSoundServer) {
        qCWarning(lcAudio) << "No sound server answered";
    } else if (check == MicrophoneCheck::noInput) {
        qCWarning(lcAudio) << "The sound server has no default input";
    }
    co_return check;
}

} // namespace tolvan
