#pragma once

#include <cstdint>
#include <functional>

namespace tolvan {

// How the desktop answered a registration.
enum class HotKeyRegistration {
    registered,
    // Another client holds the combination, or the desktop refused it.
    heldElsewhere,
    // The keyboard layout has no key that types the shortcut's key.
    keyNotOnLayout,
};

// Why a registration the desktop took in at first came to nothing afterwards.
enum class HotKeyBindingFailure {
    // The user said no in the desktop's dialog.
    declined,
    // The desktop ended the request another way, or never answered.
    notBound,
};

// The desktop's way of grabbing a key combination system-wide (X11's key grabs, or the
// GlobalShortcuts portal). Used on the main thread only.
class PlatformHotKeyService {
public:
    using PressHandler = std::function<void(uint32_t identifier)>;
    using ReleaseHandler = std::function<void(uint32_t identifier)>;
    using FailureHandler = std::function<void(uint32_t identifier, HotKeyBindingFailure failure)>;

    virtual ~PlatformHotKeyService() = default;

    // The one handler that every press of every registration is reported to, with the
    // registration's identifier, once per press; a held key's repeats are not presses.
    virtual void installHandler(PressHandler handler) = 0;
    // The one handler that every release of a pressed combination is reported to, once per
    // release; never called by a service whose desktop does not report releases.
    virtual void installReleaseHandler(ReleaseHandler handler) = 0;
    // The one handler told when a registration answered `registered` fails afterwards, once;
    // never called by a service that answers for good at once.
    virtual void installFailureHandler(FailureHandler handler) = 0;
    // Whether this desktop reports releases, so that a shortcut can be held while speaking.
    virtual bool reportsReleases() const = 0;
    // Grabs the key code with the modifier mask under the identifier.
    virtual HotKeyRegistration registerHotKey(uint32_t keyCode, uint32_t carbonModifiers,
                                              uint32_t identifier) = 0;
    // Releases the combination registered under the identifier.
    virtual void unregisterHotKey(uint32_t identifier) = 0;
};

} // namespace tolvan
