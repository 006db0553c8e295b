#include "Services/MicPermission.h"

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
    return MicPermission::Status::noInput;
}

} // namespace

QCoro::Task<MicrophoneCheck> MicPermission::request() {
    const MicrophoneCheck check = co_await access_.check();
    status_ = statusOf(check);
    co_return check;
}

} // namespace tolvan
