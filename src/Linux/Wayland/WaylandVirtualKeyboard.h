#pragma once

#include "Linux/Wayland/VirtualKeyboardDevice.h"
#include "Services/PlatformKeyboard.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

namespace tolvan {

class WaylandConnection;

// Keystrokes through the compositor's virtual-keyboard protocol (wlroots compositors). The
// keyboard is made once, with one full keymap that is the user's own layout, and sends the paste
// by keycode. A keymap uploaded anew for each key reaches Qt applications but loses the keys in
// GTK 3 ones; one keymap for the keyboard's life reaches both.
class WaylandVirtualKeyboard final : public PlatformKeyboard {
public:
    // Creates and primes the keyboard at once, so that the first paste finds it ready.
    explicit WaylandVirtualKeyboard(WaylandConnection& connection);
    ~WaylandVirtualKeyboard() override;
    WaylandVirtualKeyboard(const WaylandVirtualKeyboard&) = delete;
    WaylandVirtualKeyboard& operator=(const WaylandVirtualKeyboard&) = delete;

    bool maySendKeystrokes() override;
    // Control+V or Control+Shift+V. Keys the user still holds belong to another keyboard of the
    // seat, whose modifiers the compositor does not mix into ours. Until the keyboard is primed the
    // chord waits on a timer, so the call never blocks.
    QCoro::Task<PasteResult> postPasteChord(PasteChord chord) override;

private:
    void sendPaste(PasteChord chord);

    WaylandConnection& connection_;
    std::unique_ptr<VirtualKeyboardDevice> device_;
    std::vector<std::uint32_t> paste_;
    std::vector<std::uint32_t> terminalPaste_;
    PasteChord pendingChord_ = PasteChord::controlV;
    QElapsedTimer sincePrimed_;
    QTimer pasteAfterPriming_;
};

} // namespace tolvan
