#include "Linux/X11KeyGrab.h"

#include <QSocketNotifier>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <utility>

namespace tolvan {

namespace {

// Xlib reports a refused grab asynchronously, to one process-wide handler.
Display* grabbingDisplay = nullptr;
bool isGrabRefused = false;

int recordRefusal(Display* display, XErrorEvent*) {
    if (display == grabbingDisplay) {
        isGrabRefused = true;
    }
    return 0;
}

// The modifier bit the server maps Num Lock to; 0 when it has none.
unsigned int numLockMask(Display* display) {
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap* modifierMap = XGetModifierMapping(display);
    unsigned int mask = 0;
    for (int modifier = 0; modifier < 8 && numLock != 0; ++modifier) {
        for (int key = 0; key < modifierMap->max_keypermod; ++key) {
            if (modifierMap->modifiermap[modifier * modifierMap->max_keypermod + key] == numLock) {
                mask = 1u << modifier;
            }
        }
    }
    XFreeModifiermap(modifierMap);
    return mask;
}

} // namespace

std::unique_ptr<X11KeyGrab> X11KeyGrab::grab(unsigned long keysym, unsigned int modifiers,
                                             std::function<void()> onPress,
                                             std::function<void()> onRelease) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return nullptr;
    }
    const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
    if (keycode == 0) {
        XCloseDisplay(display);
        return nullptr;
    }
    // A held key then repeats as presses without releases in between, which readEvents skips;
    // without it every repeat would be a release and a press, and a held key would toggle.
    Bool isDetectable = False;
    XkbSetDetectableAutoRepeat(display, True, &isDetectable);
    std::unique_ptr<X11KeyGrab> grab(
        new X11KeyGrab(display, keycode, modifiers, std::move(onPress), std::move(onRelease)));
    if (!grab->grabEveryLockState()) {
        return nullptr;
    }
    grab->notifier_ =
        std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read);
    QObject::connect(grab->notifier_.get(), &QSocketNotifier::activated,
                     [raw = grab.get()] { raw->readEvents(); });
    // Replies read while grabbing may have brought events along that the socket no longer shows.
    grab->readEvents();
    return grab;
}

bool X11KeyGrab::layoutLacks(unsigned long keysym) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    const bool lacks = keysym == NoSymbol || XKeysymToKeycode(display, keysym) == 0;
    XCloseDisplay(display);
    return lacks;
}

X11KeyGrab::X11KeyGrab(Display* display, unsigned char keycode, unsigned int modifiers,
                       std::function<void()> onPress, std::function<void()> onRelease)
    : display_(display)
    , keycode_(keycode)
    , onPress_(std::move(onPress))
    , onRelease_(std::move(onRelease)) {
    const unsigned int capsLock = LockMask;
    const unsigned int numLock = numLockMask(display);
    for (const unsigned int locks : {0u, capsLock, numLock, capsLock | numLock}) {
        if (std::ranges::find(grabbedMasks_, modifiers | locks) == grabbedMasks_.end()) {
            grabbedMasks_.push_back(modifiers | locks);
        }
    }
}

X11KeyGrab::~X11KeyGrab() {
    notifier_.reset();
    const Window root = DefaultRootWindow(display_);
    for (const unsigned int mask : grabbedMasks_) {
        XUngrabKey(display_, keycode_, mask, root);
    }
    XCloseDisplay(display_);
}

bool X11KeyGrab::grabEveryLockState() {
    const Window root = DefaultRootWindow(display_);
    grabbingDisplay = display_;
    isGrabRefused = false;
    const XErrorHandler previous = XSetErrorHandler(recordRefusal);
    for (const unsigned int mask : grabbedMasks_) {
        XGrabKey(display_, keycode_, mask, root, False, GrabModeAsync, GrabModeAsync);
    }
    XSync(display_, False);
    XSetErrorHandler(previous);
    grabbingDisplay = nullptr;
    return !isGrabRefused;
}

void X11KeyGrab::readEvents() {
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        // While the combination is held the keyboard is grabbed: other keys come here too.
        const bool isOurKey =
            (event.type == KeyPress || event.type == KeyRelease) && event.xkey.keycode == keycode_;
        if (!isOurKey) {
            continue;
        }
        if (event.type == KeyRelease) {
            if (std::exchange(isDown_, false)) {
                onRelease_();
            }
        } else if (!isDown_) {
            isDown_ = true;
            onPress_();
        }
    }
}

} // namespace tolvan
