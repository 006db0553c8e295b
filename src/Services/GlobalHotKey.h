#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace tolvan {

class PlatformHotKeyService;
enum class HotKeyRegistration;
enum class HotKeyBindingFailure;

// One registration of a dictation shortcut with the desktop, and the process-wide dispatcher
// that turns the desktop's presses into calls of the right callback on a later turn of the main
// thread's event loop. Main thread only.
class GlobalHotKey {
public:
    using PressCallback = std::function<void()>;
    using ReleaseCallback = std::function<void()>;
    using FailureCallback = std::function<void(HotKeyBindingFailure failure)>;

    // The service every later registration goes to; the app sets it once at start-up. Without
    // one (a session whose desktop offers no way to grab keys) every registration is refused.
    static void setPlatformService(PlatformHotKeyService* service);
    // False when no service is set: this session offers no way to grab keys at all.
    static bool isAvailable();
    // What the user can do instead in a session without a service, as the app set it at
    // start-up (a binding in the desktop's own settings); a general sentence when it set none.
    static void setUnavailableReason(const QString& reason);
    static QString unavailableReason();
    // Whether the session's service reports releases of the shortcut (holding it is possible).
    static bool reportsReleases();

    // Registers the key code with the modifier mask; nothing when refused, and then why in
    // `answer` when given (heldElsewhere without a service). onRelease runs once per release
    // where the service reports releases; onFailure once if the desktop, having taken the
    // registration in, fails to bind it afterwards (the registration then does nothing more).
    static std::unique_ptr<GlobalHotKey> create(uint32_t keyCode, uint32_t modifiers,
                                                PressCallback onPress,
                                                HotKeyRegistration* answer = nullptr,
                                                ReleaseCallback onRelease = {},
                                                FailureCallback onFailure = {});

    GlobalHotKey(const GlobalHotKey&) = delete;
    GlobalHotKey& operator=(const GlobalHotKey&) = delete;
    // Gives the registration back, so that no press reaches a callback whose owner is gone.
    ~GlobalHotKey();

    // Gives the registration back; later calls do nothing.
    void unregister();
    bool isRegistered() const { return isRegistered_; }
    // Unique within the run; never reused.
    uint32_t identifier() const { return identifier_; }

private:
    GlobalHotKey(PlatformHotKeyService* service, uint32_t identifier);

    PlatformHotKeyService* service_;
    uint32_t identifier_;
    bool isRegistered_;
};

} // namespace tolvan
