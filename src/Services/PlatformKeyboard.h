#pragma once

namespace tolvan {

// Synthesized keystrokes into whatever application has the keyboard focus.
class PlatformKeyboard {
public:
    enum class PasteResult { posted, noEventSource, noKeystroke };

    virtual ~PlatformKeyboard() = default;

    // Asked anew every time: the answer can change while the app runs.
    virtual bool maySendKeystrokes() = 0;
    // Posts the desktop's paste chord to the focused application. Keys the user still holds
    // (the end of the dictation shortcut) are kept out of it.
    virtual PasteResult postPasteChord() = 0;
};

} // namespace tolvan
