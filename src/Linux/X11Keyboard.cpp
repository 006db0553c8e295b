/*
 * Types a paste chord into the focused window by sending fake key events through XTEST. Each call
 * opens its own connection, checks that the server has the extension and looks up the key codes,
 * and only then clears held keys and sends the chord, so a call that fails sends nothing.
 */
#include "Linux/X11Keyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>
#include <chrono>
#include <memory>
#include <thread>

namespace tolvan {

namespace {

// How long the user gets to let go of the shortcut before its keys are lifted for them. Short:
// the GUI thread waits meanwhile.
constexpr std::chrono::milliseconds releaseGrace{150};
constexpr std::chrono::milliseconds releasePoll{10};

using DisplayConnection = std::unique_ptr<Display, decltype(&XCloseDisplay)>;

DisplayConnection openDisplay(const QByteArray& name) {
    return DisplayConnection(XOpenDisplay(name.isEmpty() ? nullptr : name.constData()),
                             &XCloseDisplay);
}

bool hasXTest(Display* display) {
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    return XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) != False;
}

using KeyState = std::array<char, 32>;

// One bit per key code, 256 in all: code 50, for example, is bit 2 of byte 6.
KeyState keysDown(Display* display) {
    KeyState state{};
    XQueryKeymap(display, state.data());
    return state;
}

bool anyKeyDown(const KeyState& state) {
    for (const char bits : state) {
        if (bits != 0) {
            return true;
        }
    }
    return false;
}

// Polls until no key is down or the grace is over, then sends a release for each key in the last
// state read. If all came up in time, that state is empty and nothing is sent. The wait blocks the
// calling thread.
void keepHeldKeysOut(Display* display) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point giveUp = Clock::now() + releaseGrace;
    KeyState state = keysDown(display);
    while (anyKeyDown(state) && Clock::now() < giveUp) {
        std::this_thread::sleep_for(releasePoll);
        state = keysDown(display);
    }
    // Lifting the key that started a passive grab also ends that grab.
    for (unsigned keycode = 0; keycode < state.size() * 8; ++keycode) {
        if ((state[keycode / 8] & (1 << (keycode % 8))) != 0) {
            // The last argument is a delay in milliseconds; CurrentTime is 0, so the event goes
            // out without one.
            XTestFakeKeyEvent(display, keycode, False, CurrentTime);
        }
    }
}

} // namespace

bool X11Keyboard::maySendKeystrokes() {
    const DisplayConnection display = openDisplay(displayName_);
    return display != nullptr && hasXTest(display.get());
}

// Nothing is awaited inside, so the chord is sent in one go without returning to the event loop.
QCoro::Task<PlatformKeyboard::PasteResult> X11Keyboard::postPasteChord(PasteChord chord) {
    const DisplayConnection display = openDisplay(displayName_);
    if (display == nullptr || !hasXTest(display.get())) {
        co_return PasteResult::noEventSource;
    }
    const KeyCode control = XKeysymToKeycode(display.get(), XK_Control_L);
    const KeyCode shift = XKeysymToKeycode(display.get(), XK_Shift_L);
    const KeyCode v = XKeysymToKeycode(display.get(), XK_v);
    // XKeysymToKeycode gives 0 for a keysym that no key produces, as v may be on a layout without
    // Latin letters.
    if (control == 0 || shift == 0 || v == 0) {
        co_return PasteResult::noKeystroke;
    }
    const bool withShift = chord == PasteChord::controlShiftV;
    keepHeldKeysOut(display.get());
    // The modifiers go down before V and come up after it, so that V is seen with them and none
    // stays pressed.
    XTestFakeKeyEvent(display.get(), control, True, CurrentTime);
    if (withShift) {
        XTestFakeKeyEvent(display.get(), shift, True, CurrentTime);
    }
    XTestFakeKeyEvent(display.get(), v, True, CurrentTime);
    XTestFakeKeyEvent(display.get(), v, False, CurrentTime);
    if (withShift) {
        XTestFakeKeyEvent(display.get(), shift, False, CurrentTime);
    }
    XTestFakeKeyEvent(display.get(), control, False, CurrentTime);
    // Waits until the server has processed the events; the target program may still have to act on
    // them when posted is returned.
    XSync(display.get(), False);
    co_return PasteResult::posted;
}

} // namespace tolvan
