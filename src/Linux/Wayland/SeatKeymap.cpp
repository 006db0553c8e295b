/*
 * Gets the user's keymap as XKB text. userKeymap first asks the compositor, by creating a
 * short-lived wl_keyboard on the seat and collecting the keymap event sent to it; if that yields
 * nothing, it has xkbcommon compile the default layout. An empty array stands for "none"
 * throughout, and the caller gets one only when both ways fail.
 */
#include "Linux/Wayland/SeatKeymap.h"

#include "Linux/Wayland/WaylandConnection.h"
#include "Linux/Wayland/WaylandLog.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace tolvan::SeatKeymap {

namespace {

using Context = std::unique_ptr<xkb_context, decltype(&xkb_context_unref)>;
using Keymap = std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)>;

// Receives the keymap the compositor sends a new wl_keyboard; ignores the rest.
struct KeymapReceiver {
    // Stays empty when no keymap in the XKB text format arrives.
    QByteArray keymap;

    static void onKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                         std::uint32_t size) {
        auto* self = static_cast<KeymapReceiver*>(data);
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
            // Mapped privately, as the protocol demands of newer wl_keyboard versions, where a
            // shared mapping may fail.
            void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped != MAP_FAILED) {
                // The text ends at its terminating zero.
                self->keymap = QByteArray(static_cast<const char*>(mapped));
                munmap(mapped, size);
            }
        }
        // The descriptor belongs to the receiver of the event, so it is closed even when the
        // format was not usable.
        close(fd);
    }
    // These handlers do nothing but must exist: libwayland aborts when an event arrives whose
    // listener entry is null.
    static void onEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
    static void onLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
    static void onKey(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                      std::uint32_t) {}
    static void onModifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                            std::uint32_t, std::uint32_t) {}
    static void onRepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
};

QByteArray seatKeyboardKeymap(WaylandConnection& connection) {
    // The protocol allows asking for a keyboard only on a seat that has the capability.
    if ((connection.seatCapabilities() & WL_SEAT_CAPABILITY_KEYBOARD) == 0) {
        return {};
    }
    // Static because libwayland keeps the pointer to the listener instead of copying the table.
    static const wl_keyboard_listener listener = {
        .keymap = &KeymapReceiver::onKeymap,
        .enter = &KeymapReceiver::onEnter,
        .leave = &KeymapReceiver::onLeave,
        .key = &KeymapReceiver::onKey,
        .modifiers = &KeymapReceiver::onModifiers,
        .repeat_info = &KeymapReceiver::onRepeatInfo,
    };
    KeymapReceiver receiver;
    wl_keyboard* keyboard = wl_seat_get_keyboard(connection.seat());
    wl_keyboard_add_listener(keyboard, &listener, &receiver);
    // Returns once the compositor has handled the request, by which time the keymap event has been
    // dispatched into the receiver.
    connection.roundtrip();
    if (connection.isConnected()) {
        // The release request exists only from that version on; an older keyboard can only be
        // destroyed on the client's side.
        if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(keyboard)) >=
            WL_KEYBOARD_RELEASE_SINCE_VERSION) {
            wl_keyboard_release(keyboard);
        } else {
            wl_keyboard_destroy(keyboard);
        }
    }
    return receiver.keymap;
}

QByteArray defaultLayoutKeymap() {
    const Context context(xkb_context_new(XKB_CONTEXT_NO_FLAGS), &xkb_context_unref);
    if (context == nullptr) {
        return {};
    }
    const Keymap keymap(
        xkb_keymap_new_from_names(context.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS),
        &xkb_keymap_unref);
    if (keymap == nullptr) {
        return {};
    }
    char* text = xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1);
    QByteArray result(text);
    // The text was allocated by xkbcommon for the caller to free; the byte array holds its own
    // copy.
    std::free(text);
    return result;
}

} // namespace

QByteArray userKeymap(WaylandConnection& connection) {
    QByteArray keymap = seatKeyboardKeymap(connection);
    if (!keymap.isEmpty()) {
        return keymap;
    }
    qCDebug(waylandLog) << "the seat has no keyboard yet; using the default layout";
    return defaultLayoutKeymap();
}

} // namespace tolvan::SeatKeymap
