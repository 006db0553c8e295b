// Another application that owns Tolvan's default shortcut Control+Alt+Space: grabs it on the root
// window for every Caps Lock and Num Lock state, prints "grabbed" and keeps it until it is stopped.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("no X display\n", stderr);
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const KeyCode space = XKeysymToKeycode(display, XK_space);
    // Num Lock is Mod2 on the X server's default keymap.
    const unsigned int lockStates[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
    for (const unsigned int locks : lockStates) {
        XGrabKey(display, space, ControlMask | Mod1Mask | locks, root, False, GrabModeAsync,
                 GrabModeAsync);
    }
    XSync(display, False);
    std::puts("grabbed");
    std::fflush(stdout);
    XEvent event;
    while (true) {
        XNextEvent(display, &event);
    }
}
