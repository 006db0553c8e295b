// The least an X display needs to count as having a system tray: a client that owns the tray
// selection of screen 0 and says so. It embeds nothing; it prints "ready" once it owns the
// selection and "docked" for every icon that asks to be docked.
#include <X11/Xlib.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "tolvan_tray_owner: no X display\n");
        return 1;
    }
    const Atom selection = XInternAtom(display, "_NET_SYSTEM_TRAY_S0", False);
    const Atom opcode = XInternAtom(display, "_NET_SYSTEM_TRAY_OPCODE", False);
    const Window root = DefaultRootWindow(display);
    const Window tray = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, selection, tray, CurrentTime);
    if (XGetSelectionOwner(display, selection) != tray) {
        std::fprintf(stderr, "tolvan_tray_owner: another tray owns the display\n");
        return 1;
    }

    // Icons that started before the tray watch for this announcement.
    XEvent announcement{};
    announcement.xclient.type = ClientMessage;
    announcement.xclient.window = root;
    announcement.xclient.message_type = XInternAtom(display, "MANAGER", False);
    announcement.xclient.format = 32;
    announcement.xclient.data.l[0] = CurrentTime;
    announcement.xclient.data.l[1] = static_cast<long>(selection);
    announcement.xclient.data.l[2] = static_cast<long>(tray);
    XSendEvent(display, root, False, StructureNotifyMask, &announcement);
    XFlush(display);
    std::printf("ready\n");
    std::fflush(stdout);

    constexpr long requestDock = 0;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == opcode &&
            event.xclient.data.l[1] == requestDock) {
            std::printf("docked %ld\n", event.xclient.data.l[2]);
            std::fflush(stdout);
        }
    }
}
