/*
 * Turns keysyms into keycodes of one compiled keymap and sends those keys through the compositor's
 * virtual-keyboard protocol. The same keymap text is used twice: compiled here for lookups and
 * modifier tracking, and uploaded to the compositor, so both sides read a keycode alike. Callers
 * look their keycodes up once with keycodesOf and then press, hold or release them; each key also
 * runs through a local xkb state that tells when modifiers must be announced. Requests are only
 * queued here, and the caller flushes the connection. That connection is held by reference and
 * must outlive the device.
 */
#include "Linux/Wayland/VirtualKeyboardDevice.h"

#include "Linux/Wayland/WaylandConnection.h"
#include "Linux/Wayland/WaylandLog.h"

#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <ranges>
#include <sys/mman.h>
#include <unistd.h>

namespace tolvan {

namespace {

// Evdev keycodes are xkb's minus 8.
constexpr std::uint32_t evdevOffset = 8;

// The keymap in a memory file, as the protocol hands keymaps over; -1 on failure.
int keymapFile(const QByteArray& keymap) {
    // An anonymous file in memory, with no path to clean up; it lasts as long as a descriptor or
    // mapping refers to it.
    const int fd = memfd_create("tolvan-keymap", MFD_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    // The text with its terminating zero.
    const qsizetype size = keymap.size() + 1;
    if (write(fd, keymap.constData(), size) != size) {
        close(fd);
        return -1;
    }
    return fd;
}

// The first key whose first level in the first layout is the keysym; 0 when none is.
std::uint32_t keycodeOf(xkb_keymap* keymap, xkb_keysym_t wanted) {
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap);
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= last; ++key) {
        const xkb_keysym_t* symbols = nullptr;
        // Only the unshifted level counts, because the key is later sent without adding modifiers:
        // "v" can be found this way, while a "V" that needs Shift is not.
        const int count = xkb_keymap_key_get_syms_by_level(keymap, key, 0, 0, &symbols);
        for (int i = 0; i < count; ++i) {
            // The keycode is unsigned, so one below 8 would wrap round to a huge number in the
            // subtraction. On a usual PC keymap the V key is 55 for xkb and 47 for evdev.
            if (symbols[i] == wanted && key >= evdevOffset) {
                return key - evdevOffset;
            }
        }
    }
    return 0;
}

} // namespace

std::unique_ptr<VirtualKeyboardDevice> VirtualKeyboardDevice::create(WaylandConnection& connection,
                                                                     const QByteArray& keymap) {
    if (!connection.offers().virtualKeyboard || keymap.isEmpty()) {
        return nullptr;
    }
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap* compiled =
        context == nullptr
            ? nullptr
            : xkb_keymap_new_from_string(context, keymap.constData(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                         XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (compiled == nullptr) {
        qCWarning(waylandLog) << "the keymap does not compile";
        xkb_context_unref(context);
        return nullptr;
    }
    // The device owns the context and the keymap from here on, so the failure return below frees
    // them through its destructor. keyboard_ is still null then, and no protocol object gets
    // destroyed.
    std::unique_ptr<VirtualKeyboardDevice> device(
        new VirtualKeyboardDevice(connection, context, compiled));
    const int fd = keymapFile(keymap);
    if (fd < 0) {
        qCWarning(waylandLog) << "could not hand the keymap over";
        return nullptr;
    }
    device->keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
        connection.virtualKeyboardManager(), connection.seat());
    // The protocol wants a keymap before the first key event, so it is uploaded before anyone gets
    // hold of the device. The size includes the terminating zero that keymapFile wrote.
    zwp_virtual_keyboard_v1_keymap(device->keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<std::uint32_t>(keymap.size() + 1));
    // The request took a duplicate of the file.
    close(fd);
    return device;
}

// Takes over the references to context and keymap; the destructor gives them back.
VirtualKeyboardDevice::VirtualKeyboardDevice(WaylandConnection& connection, xkb_context* context,
                                             xkb_keymap* keymap)
    : connection_(connection)
    , context_(context)
    , keymap_(keymap)
    , state_(xkb_state_new(keymap)) {
    clock_.start();
}

VirtualKeyboardDevice::~VirtualKeyboardDevice() {
    // Once the connection has been released, its display is gone and a request on the keyboard
    // would touch freed memory. The xkb objects are local and are freed either way.
    if (keyboard_ != nullptr && connection_.isConnected()) {
        zwp_virtual_keyboard_v1_destroy(keyboard_);
    }
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

std::optional<std::vector<std::uint32_t>>
VirtualKeyboardDevice::keycodesOf(std::initializer_list<Keysym> keys) const {
    std::vector<std::uint32_t> keycodes;
    for (const Keysym key : keys) {
        const std::uint32_t keycode = keycodeOf(keymap_, key);
        if (keycode == 0) {
            // All or nothing: a chord with a key missing would be a different shortcut.
            return std::nullopt;
        }
        keycodes.push_back(keycode);
    }
    return keycodes;
}

// For Control, Shift, V this presses Control, Shift, V and releases V, Shift, Control, so the
// modifiers are down for the whole of V's press.
void VirtualKeyboardDevice::pressChord(const std::vector<std::uint32_t>& keycodes) {
    hold(keycodes);
    release(keycodes);
}

void VirtualKeyboardDevice::hold(const std::vector<std::uint32_t>& keycodes) {
    for (const std::uint32_t keycode : keycodes) {
        sendKey(keycode, true);
    }
}

void VirtualKeyboardDevice::release(const std::vector<std::uint32_t>& keycodes) {
    // Takes the same list as hold, in the same order; the reversal happens here.
    for (const std::uint32_t keycode : std::views::reverse(keycodes)) {
        sendKey(keycode, false);
    }
}

// Clients read a key with the modifiers sent before it, so a modifier's change follows its key.
void VirtualKeyboardDevice::sendKey(std::uint32_t keycode, bool pressed) {
    // Event times are milliseconds since the device was made; the protocol needs only a common,
    // undefined base.
    zwp_virtual_keyboard_v1_key(keyboard_, static_cast<std::uint32_t>(clock_.elapsed()), keycode,
                                pressed ? WL_KEYBOARD_KEY_STATE_PRESSED
                                        : WL_KEYBOARD_KEY_STATE_RELEASED);
    // The state wants xkb's numbering, so the 8 that keycodeOf took off is added back. Every key
    // must pass through here, or the tracked modifiers drift from what was sent.
    const xkb_state_component changed =
        xkb_state_update_key(state_, keycode + evdevOffset, pressed ? XKB_KEY_DOWN : XKB_KEY_UP);
    // For Control+V, pressing Control sends the key and then Control as depressed; V's press and
    // release change no modifier and send the key alone; releasing Control sends the key and then
    // the cleared modifiers.
    if ((changed & XKB_STATE_MODS_EFFECTIVE) != 0) {
        zwp_virtual_keyboard_v1_modifiers(
            keyboard_, xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED),
            xkb_state_serialize_mods(state_, XKB_STATE_MODS_LATCHED),
            xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED),
            xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE));
    }
}

} // namespace tolvan
