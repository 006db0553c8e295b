/*
 * Turns stored shortcuts into X key grabs and passes their presses and releases to the installed
 * handlers, with the shortcut's identifier. The map owns the grabs: an entry's life is the
 * registration's life.
 */
#include "Linux/X11HotKeyService.h"

#include "Linux/X11KeyGrab.h"
#include "Linux/X11KeyMapping.h"

namespace tolvan {

X11HotKeyService::X11HotKeyService() = default;

// Defined here because destroying the map needs the complete X11KeyGrab, which the header only
// declares.
X11HotKeyService::~X11HotKeyService() = default;

void X11HotKeyService::installHandler(PressHandler handler) {
    handler_ = std::move(handler);
}

void X11HotKeyService::installReleaseHandler(ReleaseHandler handler) {
    releaseHandler_ = std::move(handler);
}

HotKeyRegistration X11HotKeyService::registerHotKey(uint32_t keyCode, uint32_t carbonModifiers,
                                                    uint32_t identifier) {
    const unsigned long keysym = X11KeyMapping::keysym(keyCode);
    // The callbacks look the handlers up when a key event comes, so handlers may be installed or
    // replaced after registration. A handler must not unregister its own identifier while it runs,
    // as that would destroy the calling grab.
    std::unique_ptr<X11KeyGrab> grab = X11KeyGrab::grab(
        keysym, X11KeyMapping::modifierMask(carbonModifiers),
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
        return X11KeyGrab::layoutLacks(keysym) ? HotKeyRegistration::keyNotOnLayout
                                               : HotKeyRegistration::heldElsewhere;
    }
    grabs_[identifier] = std::move(grab);
    return HotKeyRegistration::registered;
}

void X11HotKeyService::unregisterHotKey(uint32_t identifier) {
    grabs_.erase(identifier);
}

} // namespace tolvan
