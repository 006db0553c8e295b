/*
 * Finds which application has the focus by asking the X server for the active window, or the input
 * focus if there is none, and climbing towards the root until a window has a WM_CLASS. The
 * connection is closed on every way out by its unique_ptr.
 */
#include "Linux/X11FocusedWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace tolvan {

namespace {

using DisplayConnection = std::unique_ptr<Display, decltype(&XCloseDisplay)>;

// Without a window manager there is no active window; the input focus then says it.
Window activeWindow(Display* display) {
    // With only_if_exists True the atom is None when no client has ever used the name, and the
    // property need not be asked for.
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", True);
    if (active != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        const int status =
            XGetWindowProperty(display, DefaultRootWindow(display), active, 0, 1, False, XA_WINDOW,
                               &type, &format, &count, &remaining, &data);
        Window window = None;
        // Xlib returns format 32 items as longs, even where a long has 64 bits, so reading the
        // item as a Window fits.
        if (status == Success && type == XA_WINDOW && format == 32 && count == 1) {
            window = *reinterpret_cast<Window*>(data);
        }
        if (data != nullptr) {
            XFree(data);
        }
        if (window != None) {
            return window;
        }
    }
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    // PointerRoot means that the focus follows the pointer; it is a constant, not a window that
    // could be queried.
    return focus == PointerRoot ? None : focus;
}

std::optional<WindowClass> classOf(Display* display, Window window) {
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) == 0) {
        return std::nullopt;
    }
    // fromLocal8Bit copies the strings, so Xlib's own can be freed right after.
    WindowClass named{QString::fromLocal8Bit(hint.res_name),
                      QString::fromLocal8Bit(hint.res_class)};
    XFree(hint.res_name);
    XFree(hint.res_class);
    return named;
}

Window parentOf(Display* display, Window window) {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
        return None;
    }
    if (children != nullptr) {
        XFree(children);
    }
    // A top-level window's parent is the root, which belongs to no application; None ends the
    // caller's climb there.
    return parent == root ? None : parent;
}

} // namespace

std::optional<WindowClass> X11FocusedWindow::focusedWindowClass() {
    const DisplayConnection display(
        XOpenDisplay(displayName_.isEmpty() ? nullptr : displayName_.constData()), &XCloseDisplay);
    if (display == nullptr) {
        return std::nullopt;
    }
    // The focus may sit in a child window of the application's top-level one.
    for (Window window = activeWindow(display.get()); window != None;
         window = parentOf(display.get(), window)) {
        if (std::optional<WindowClass> named = classOf(display.get(), window)) {
            return named;
        }
    }
    return std::nullopt;
}

} // namespace tolvan
