#include "Services/MicPermission.h"

#include "Services/PlatformMicrophoneAccess.h"

namespace tolvan {

QCoro::Task<bool> MicPermission::request() {
    const bool granted = co_await access_.mayRecord();
    status_ = granted ? Status::authorized : Status::denied;
    co_return granted;
}

} // namespace tolvan
