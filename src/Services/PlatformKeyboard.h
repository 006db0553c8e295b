#pragma once

#include <QCoro/QCoroTask>

namespace tolvan {

// Synthesized keystrokes into whatever application has the keyboard focus.
class PlatformKeyboard {
public:
    enum class PasteResult {
        posted,
        noEventSource,
        noKeystroke,
        // The user did not allow this app to control the keyboard, or closed the desktop's dialog.
        notApproved,
        // The desktop offers no portal to control the keyboard through.
        noPortal,
    };

    enum class PasteChord {
        controlV,
        // What terminal emulators paste on: their Ctrl+V is a control character.
        controlShiftV,
    };

    virtual ~PlatformKeyboard() = default;

    // Asked anew every time: the answer can change while the app runs.
    virtual bool maySendKeystrokes() = 0;
    // Posts the paste chord to the focused application. Keys the user still holds
    // (the end of the dictation shortcut) are kept out of it. May wait on the desktop, for
    // example for the user to allow remote control in a dialog.
    virtual QCoro::Task<PasteResult> postPasteChord(PasteChord chord) = 0;
};

} // namespace tolvan
