/*
 * Finds, inspects and closes other programs' windows through one Xlib connection held for the
 * object's life. Searches go from the root window's children to their properties, and the
 * resulting id is then passed to the title, visibility and close calls. An id can go stale at any
 * moment, so reads of a vanished window yield empty or false. The calls that take an id or search
 * need a display that opened, so check isReady() first.
 */
#include "TopLevelWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

namespace tolvan::testing {

namespace {

// A window that goes away while being looked at only makes its property read fail.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

TopLevelWindows::TopLevelWindows(const QByteArray& displayName)
    : display_(XOpenDisplay(displayName.constData())) {
    // The handler is process-wide, not per display. Xlib's default one would end the process on
    // the first BadWindow.
    XSetErrorHandler(ignoreErrors);
}

TopLevelWindows::~TopLevelWindows() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

QByteArray TopLevelWindows::property(Id window, const char* name, const char* type) const {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // The length counts 4-byte units, so at most 4096 bytes are read. An absent property, or one
    // of another type, comes back with zero items and gives an empty value.
    const int status = XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0,
                                          1024, False, XInternAtom(display_, type, False),
                                          &actualType, &format, &count, &remaining, &data);
    QByteArray value;
    if (status == Success && data != nullptr) {
        // Xlib hands 32-bit items as longs.
        const size_t itemSize = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
        // On 64-bit Linux one process id is format 32, count 1, and so 8 bytes here, not 4; find()
        // relies on that size.
        value = QByteArray(reinterpret_cast<const char*>(data),
                           static_cast<qsizetype>(count * itemSize));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return value;
}

TopLevelWindows::Id TopLevelWindows::find(qint64 pid, const QString& titlePrefix) const {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0) {
        return 0;
    }
    Id found = 0;
    // XQueryTree lists children from bottom to top, so of several matching windows the lowest in
    // the stack is returned.
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        const QByteArray owner = property(children[i], "_NET_WM_PID", "CARDINAL");
        // Stays 0 for a window without a process id, which matches no real program.
        long ownerPid = 0;
        if (owner.size() >= static_cast<qsizetype>(sizeof(long))) {
            std::memcpy(&ownerPid, owner.constData(), sizeof(long));
        }
        if (ownerPid == pid && title(children[i]).startsWith(titlePrefix)) {
            found = children[i];
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

QString TopLevelWindows::title(Id window) const {
    return QString::fromUtf8(property(window, "_NET_WM_NAME", "UTF8_STRING"));
}

bool TopLevelWindows::isShown(Id window) const {
    XWindowAttributes attributes;
    // `attributes` is filled only when the call succeeds, so the order of the two tests matters.
    // IsViewable also requires the window's ancestors to be mapped.
    return XGetWindowAttributes(display_, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

void TopLevelWindows::requestClose(Id window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window.
    XSendEvent(display_, window, False, NoEventMask, &event);
    // Xlib buffers requests, so without this the message could wait for a later call. The program
    // may still be closing, or refuse to, when this returns.
    XFlush(display_);
}

} // namespace tolvan::testing
