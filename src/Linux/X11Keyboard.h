#pragma once

#include "Services/PlatformKeyboard.h"

#include <QByteArray>

#include <utility>

namespace tolvan {

// Keystrokes through the X server's XTEST extension, on a connection of our own per call. For
// X11 sessions only: under Wayland, XTEST reaches XWayland's windows and no native ones.
class X11Keyboard final : public PlatformKeyboard {
public:
    // An empty name means the session's display ($DISPLAY).
    explicit X11Keyboard(QByteArray displayName = {})
        : displayName_(std::move(displayName)) {}

    bool maySendKeystrokes() override;
    // Control+V or Control+Shift+V. Keys still held from the dictation shortcut would send the
    // chord to the shortcut's grab and add their modifiers, so they get a moment to come up and are
    // then lifted by XTEST before the chord.
    QCoro::Task<PasteResult> postPasteChord(PasteChord chord) override;

private:
    QByteArray displayName_;
};

} // namespace tolvan
