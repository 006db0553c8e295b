#pragma once

#include <QByteArray>
#include <QElapsedTimer>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct zwp_virtual_keyboard_v1;

namespace tolvan {

class WaylandConnection;

// One virtual keyboard on the connection's seat, with one full keymap uploaded at its creation.
// Keys are named by keysym and sent by their keycodes in that keymap, with the modifier state
// that pressing them gives; nothing is ever typed by keysym.
class VirtualKeyboardDevice {
public:
    // Keysyms as xkbcommon names them (XKB_KEY_*).
    using Keysym = std::uint32_t;

    // Null when the compositor offers no virtual keyboard or the keymap does not compile.
    static std::unique_ptr<VirtualKeyboardDevice> create(WaylandConnection& connection,
                                                         const QByteArray& keymap);
    ~VirtualKeyboardDevice();
    VirtualKeyboardDevice(const VirtualKeyboardDevice&) = delete;
    VirtualKeyboardDevice& operator=(const VirtualKeyboardDevice&) = delete;

    // The keys' keycodes, in order; nothing when the keymap lacks one of them.
    std::optional<std::vector<std::uint32_t>> keycodesOf(std::initializer_list<Keysym> keys) const;
    // Presses the keys in order and releases them in reverse, like a shortcut; the requests go
    // out with the connection's next flush.
    void pressChord(const std::vector<std::uint32_t>& keycodes);
    // Presses the keys in order and keeps them down.
    void hold(const std::vector<std::uint32_t>& keycodes);
    // Releases the keys in reverse order.
    void release(const std::vector<std::uint32_t>& keycodes);

private:
    VirtualKeyboardDevice(WaylandConnection& connection, xkb_context* context, xkb_keymap* keymap);
    void sendKey(std::uint32_t keycode, bool pressed);

    WaylandConnection& connection_;
    xkb_context* context_;
    xkb_keymap* keymap_;
    // What the compositor makes of our keys, to tell it the matching modifiers.
    xkb_state* state_;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    QElapsedTimer clock_;
};

} // namespace tolvan
