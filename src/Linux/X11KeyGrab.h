#pragma once

#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;
struct _XDisplay;

namespace tolvan {

// One key combination grabbed on the root window over a display connection of its own, so that
// another client's grab of the same combination - or a second grab in this process - is refused
// by the server. Presses are read on the main thread when the connection's socket has data.
class X11KeyGrab {
public:
    // Grabs the key with the modifier mask, whatever the state of Num Lock and Caps Lock.
    // Nothing without an X display, for a keysym the keyboard lacks, or when refused.
    // onPress runs once per press, never for the repeats of a held key, and onRelease once when
    // the key is let go; neither may destroy the grab.
    static std::unique_ptr<X11KeyGrab> grab(unsigned long keysym, unsigned int modifiers,
                                            std::function<void()> onPress,
                                            std::function<void()> onRelease);
    // True when the display's keyboard layout has no key for the keysym (NoSymbol included);
    // false without a display.
    static bool layoutLacks(unsigned long keysym);

    X11KeyGrab(const X11KeyGrab&) = delete;
    X11KeyGrab& operator=(const X11KeyGrab&) = delete;
    // Ungrabs and closes the connection.
    ~X11KeyGrab();

private:
    X11KeyGrab(_XDisplay* display, unsigned char keycode, unsigned int modifiers,
               std::function<void()> onPress, std::function<void()> onRelease);

    bool grabEveryLockState();
    void readEvents();

    _XDisplay* display_;
    unsigned char keycode_;
    // The modifiers with every combination of the lock modifiers added.
    std::vector<unsigned int> grabbedMasks_;
    std::function<void()> onPress_;
    std::function<void()> onRelease_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool isDown_ = false;
};

} // namespace tolvan
