/*
 * Sends a paste shortcut from a virtual keyboard that is created, checked and primed in the
 * constructor. The keycodes of both chords are looked up once there and stay valid because the
 * keymap never changes. A paste asked for during priming waits on a single-shot timer; later ones
 * go out at once. A null device_ means that no keystrokes can be sent, whether creation failed or
 * the connection was lost.
 */
#include "Linux/Wayland/WaylandVirtualKeyboard.h"

#include "Linux/Wayland/SeatKeymap.h"
#include "Linux/Wayland/WaylandConnection.h"
#include "Linux/Wayland/WaylandLog.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <chrono>

namespace tolvan {

namespace {

// The compositor drops the first events of a new keyboard; one Shift press and this long a
// pause keep the paste out of them.
constexpr std::chrono::milliseconds primingTime{200};

} // namespace

WaylandVirtualKeyboard::WaylandVirtualKeyboard(WaylandConnection& connection)
    : connection_(connection) {
    pasteAfterPriming_.setSingleShot(true);
    QObject::connect(&pasteAfterPriming_, &QTimer::timeout, [this] { sendPaste(pendingChord_); });
    // The timer serves as context object, so the connection ends with this object's members. lost
    // comes while the display still exists, which lets the device destroy its keyboard properly.
    QObject::connect(&connection_, &WaylandConnection::lost, &pasteAfterPriming_, [this] {
        pasteAfterPriming_.stop();
        device_.reset();
    });

    device_ = VirtualKeyboardDevice::create(connection_, SeatKeymap::userKeymap(connection_));
    if (device_ == nullptr) {
        return;
    }
    const auto shift = device_->keycodesOf({XKB_KEY_Shift_L});
    const auto paste = device_->keycodesOf({XKB_KEY_Control_L, XKB_KEY_v});
    const auto terminalPaste = device_->keycodesOf({XKB_KEY_Control_L, XKB_KEY_Shift_L, XKB_KEY_v});
    // Both chords must be possible, or the keyboard counts as unavailable from the start.
    if (!shift || !paste || !terminalPaste) {
        qCWarning(waylandLog) << "the keymap has no Shift, Control or V key";
        device_.reset();
        return;
    }
    paste_ = *paste;
    terminalPaste_ = *terminalPaste;
    device_->pressChord(*shift);
    // The pause is measured from the moment the Shift press is sent, so it can't stay queued.
    connection_.flush();
    sincePrimed_.start();
}

WaylandVirtualKeyboard::~WaylandVirtualKeyboard() {
    // Reset by hand so that the destroy request is queued before the flush.
    device_.reset();
    connection_.flush();
}

bool WaylandVirtualKeyboard::maySendKeystrokes() {
    return device_ != nullptr && connection_.isConnected();
}

QCoro::Task<PlatformKeyboard::PasteResult>
WaylandVirtualKeyboard::postPasteChord(PasteChord chord) {
    if (!maySendKeystrokes()) {
        co_return PasteResult::noEventSource;
    }
    const std::chrono::milliseconds primed(sincePrimed_.elapsed());
    if (primed < primingTime) {
        pendingChord_ = chord;
        // Only the rest of the pause is waited: asked 50 ms after priming, the paste goes out 150
        // ms later; after 250 ms it would go at once.
        pasteAfterPriming_.start(primingTime - primed);
    } else {
        sendPaste(chord);
    }
    // Also returned while the chord still waits on the timer.
    co_return PasteResult::posted;
}

void WaylandVirtualKeyboard::sendPaste(PasteChord chord) {
    if (device_ == nullptr) {
        return;
    }
    // Any chord other than controlShiftV sends plain Control+V.
    device_->pressChord(chord == PasteChord::controlShiftV ? terminalPaste_ : paste_);
    connection_.flush();
}

} // namespace tolvan
