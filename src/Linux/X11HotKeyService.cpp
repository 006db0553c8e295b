#include "Linux/X11HotKeyService.h"

#include "Linux/X11KeyGrab.h"
#include "Linux/X11KeyMapping.h"

namespace tolvan {

X11HotKeyService::X11HotKeyService() = default;

X11HotKeyService::~X11HotKeyService() = default;

void X11HotKeyService::installHandler(PressHandler handler) {
    handler_ = std::move(handler);
}

void X11HotKeyService::installReleaseHandler(ReleaseHandler handler) {
    releaseHandler_ = std::move(handler);
}

bool X11HotKeyService::registerHotKey(uint32_t keyCode, uint32_t carbonModifiers,
                                      uint32_t identifier) {
    std::unique_ptr<X11KeyGrab> grab = X11KeyGrab::grab(
        X11KeyMapping::keysym(keyCode), X11KeyMapping::modifierMask(carbonModifiers),
        [this, identifier] {
            if (handler_) {
                handler_(identifier);
            }
        },
        [this, identifier] {
            if (releaseHandler_) {
                releaseHandler_(identifier);
            }
        });
    if (!grab) {
        return false;
    }
    grabs_[identifier] = std::move(grab);
    return true;
}

void X11HotKeyService::unregisterHotKey(uint32_t identifier) {
    grabs_.erase(identifier);
}

} // namespace tolvan
